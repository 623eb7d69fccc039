// The messages the script engine shows when a statement fails while running, in English and
// Russian. The caller's language index picks them, as the program's own texts: 1 Russian, any
// other value English. Messages are UTF-8.
#pragma once

#include <initializer_list>
#include <string>

namespace quillo::script {

enum class MessageId {
    StatementFailed,         // %1 statement as written, %2 its place, %3 the command's name
    StatementFailedBecause,  // the same, and %4 why
    StoppedUnexpectedly,     // %1 the command's name
    NotACharacter,           // %1 the key as written
    TextNotInCodePage,
    KeysCutShort,  // %1 key events the system took, %2 of how many
    QueueFull,     // %1 the command's name
};

// How a failure is worded: the language, and how text as written in the command (in the
// system's code page) is turned into UTF-8 for a message; null leaves its bytes as they are.
struct Wording {
    int language_index = 0;
    std::string (*written)(const std::string&) = nullptr;

    std::string Written(const std::string& text) const { return written ? written(text) : text; }
};

// The message with %1, %2, ... replaced by the arguments, in order.
std::string FailureText(MessageId id, int language_index, std::initializer_list<std::string> args);

}  // namespace quillo::script
