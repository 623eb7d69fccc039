// The sections and keys of the settings file, each spelt here once. Section and key names match
// without regard to ASCII case; a key that is already there keeps the spelling it has.
#pragma once

#include <string>

#include "storage/number_syntax.h"

namespace quillo::keys {

// Section "Main": the symbols, their commands and the options.
inline constexpr char kMain[] = "Main";
inline constexpr char kSymbolCount[] = "Num";  // how many symbols
inline constexpr char kStartX[] = "x2";        // start point of every drawing
inline constexpr char kStartY[] = "y2";
inline constexpr char kScale[] = "Scale";        // symbol scale (SE)
inline constexpr char kExactRecording[] = "AR";  // "yes" or "no" (CB2)
inline constexpr char kLanguage[] = "Language";  // "English" or "Russian"
inline constexpr char kUseMouse[] = "UM";        // gesture button in use (flag)
inline constexpr char kMouseButton[] = "MB";     // 1 left, 2 middle, 3 right
inline constexpr char kFade[] = "Fade";          // fading on (flag)
inline constexpr char kTrail[] = "Trail";        // "0": no trail while drawing; else on

// "k" (from 1): the directions of symbol k-1.
inline std::string DirectionsKey(int symbol) {
    return IntToText(symbol + 1);
}
// "a<i>": the command of symbol i, as it is read and moved. A command bound anew is written
// under "A<i>" (AssignedCommandKey); both name the same key.
inline std::string CommandKey(int symbol) {
    return "a" + IntToText(symbol);
}
inline std::string AssignedCommandKey(int symbol) {
    return "A" + IntToText(symbol);
}

// Section "Messages": the command list.
inline constexpr char kMessages[] = "Messages";
inline constexpr char kEntryCount[] = "NumOfMessages";
// "k" (from 1): entry k of the command list.
inline std::string EntryKey(int k) {
    return IntToText(k);
}

// Section "Exclude": the programs where the gesture button stays the program's own. Entry k
// (from 1) under the key "k", their number under "Num".
inline constexpr char kExclude[] = "Exclude";
inline constexpr char kExcludeCount[] = "Num";

}  // namespace quillo::keys
