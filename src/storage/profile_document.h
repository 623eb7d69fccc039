// The text of a settings file held as lines, read and edited by the profile-file rules:
// section and key names match without regard to ASCII case; a key is the text before the
// first "=" of a line, its value the text after it, both trimmed; a value wrapped in one pair
// of matching quotes loses them; values read back at most 2047 characters long; a written key
// keeps its spelling in the file or is appended at the end of its section.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

inline constexpr std::size_t kMaxValueLength = 2047;  // characters

// What a read gives back for the text after a line's "=": trimmed, one pair of matching quotes
// removed, cut to kMaxValueLength characters. A value written with blanks at either end, or
// wrapped in quotes, therefore reads back shorter than it was written.
std::string ValueAsRead(std::string_view text);

class ProfileDocument {
public:
    // Lines may end in CR LF or LF.
    static ProfileDocument Parse(std::string_view text);

    // The value of the first line for the key in the section, or nothing when absent.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    bool Has(std::string_view section, std::string_view key) const;
    // The text after the "=" of the key's line exactly as it stands: not trimmed, not
    // unquoted, not cut. Moving it to another key moves the entry byte for byte.
    std::optional<std::string> FindRaw(std::string_view section, std::string_view key) const;
    // The keys of the section's lines, trimmed, in file order.
    std::vector<std::string> Keys(std::string_view section) const;

    // Each returns whether the text changed: setting a key to the value its line already
    // holds, or removing an absent key, leaves every line as it was.
    bool Set(std::string_view section, std::string_view key, std::string_view value);
    // Removes every line of the key in the section, so that it reads as absent afterwards.
    bool Remove(std::string_view section, std::string_view key);

    // Lines joined with CR LF, the last one too.
    std::string Serialize() const;

private:
    struct Location {
        std::size_t section_line;  // index of the section header, or npos when absent
        std::size_t key_line;      // index of the key's line, or npos when absent
        std::size_t section_end;   // one past the last key line of the section
    };
    Location Locate(std::string_view section, std::string_view key) const;

    // What a line is, worked out once when the line is made rather than at every lookup: a
    // lookup then only compares names.
    struct LineKind {
        enum Kind : unsigned char { Other, Header, Key } kind = Other;
        std::size_t name_begin = 0;  // the section's or the key's name within the line
        std::size_t name_length = 0;
    };
    static LineKind Classify(std::string_view line);
    std::string_view NameOf(std::size_t i) const;
    void Insert(std::size_t at, std::string line);

    std::vector<std::string> lines_;
    std::vector<LineKind> kinds_;  // one per line, in step with lines_
};

// Cuts UTF-8 text to at most `max_chars` code points.
std::string CutToCharacters(std::string text, std::size_t max_chars);

}  // namespace quillo
