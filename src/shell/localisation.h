// The two interface languages: the hints and captions of the main window and its two pop-up
// menus, one complete table per language, applied by LangChange.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/app.h"

namespace quillo {

// The items of Lang, in this order; they are not translated.
inline constexpr std::array<std::string_view, 2> kLanguageNames{"English", "Russian"};

// Controls that carry a localised hint.
enum class HintTarget : std::size_t {
    List2,
    List1,
    MSL,
    Lang,
    Button1,
    Button2,
    Button3,
    Button4,
    Button5,
    Button6,
    CB2,
    UseMouse,
    UseLeft,
    UseRight,
    UseMiddle,
    Button7,
    SE,
    CheckBox3,
    Button8,
    Count
};

// Controls and menu items that carry a localised caption. Menu items are set by their
// position in their menu: Restore1 and Exit1 in PM, N1 to N5 in Act.
enum class CaptionTarget : std::size_t {
    CheckBox1,
    Label1,
    Button1,
    Button2,
    Button3,
    Button4,
    Button5,
    Button6,
    CB2,
    UseMouse,
    UseLeft,
    UseRight,
    UseMiddle,
    Restore1,
    Exit1,
    N1,
    N2,
    N3,
    N4,
    N5,
    Button7,
    CheckBox2,
    CheckBox3,
    Button8,
    Count
};

inline constexpr std::size_t kHintCount = static_cast<std::size_t>(HintTarget::Count);
inline constexpr std::size_t kCaptionCount = static_cast<std::size_t>(CaptionTarget::Count);

struct LanguageTable {
    std::array<std::string_view, kHintCount> hints;
    std::array<std::string_view, kCaptionCount> captions;

    std::string_view Hint(HintTarget t) const { return hints[static_cast<std::size_t>(t)]; }
    std::string_view Caption(CaptionTarget t) const {
        return captions[static_cast<std::size_t>(t)];
    }
};

// The table of a language: 0 English, anything else Russian.
const LanguageTable& LanguageTexts(std::int32_t language_index);

// Sets LanguageIndex from the selected Lang item (0 English; any other item, or none, counts
// as Russian) and applies that language's table to every entry, whatever the state of the
// control: Button1 and Button2 get their idle captions also while a loop runs.
void LangChange(App& app);

}  // namespace quillo
