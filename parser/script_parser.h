// Script commands of Quillo: "*Display name,,statement,,statement".
// The parser is pure (no system headers): it turns the 8-bit command text into a list of actions
// or a rejection with a reason. Text is handled as bytes; non-ASCII bytes are kept unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillo::script {

// Modifier bits of a key stroke.
enum Modifier : unsigned {
    kNoModifier = 0,
    kCtrl = 1u << 0,
    kAlt = 1u << 1,
    kShift = 1u << 2,
    kWin = 1u << 3,
};

// One key of a `keys` statement, pressed `count` times with `modifiers` held around it.
struct KeyStroke {
    enum class Kind {
        VirtualKey,  // `vk` (with `extended` for keys of the extended block: arrows, Home, ...)
        Character,   // `text`: a character to type as the key that produces it on the layout
    };
    Kind kind = Kind::VirtualKey;
    unsigned modifiers = kNoModifier;
    std::uint16_t vk = 0;
    bool extended = false;
    std::string text;  // one character of the ANSI code page: one byte, or a lead and a trail byte
    int count = 1;

    bool operator==(const KeyStroke& other) const {
        return kind == other.kind && modifiers == other.modifiers && vk == other.vk &&
               extended == other.extended && text == other.text && count == other.count;
    }
};

enum class WindowOp { Minimize, Maximize, Restore, Close, Topmost, NoTopmost };

struct Action {
    enum class Kind { Run, Open, Keys, Text, Window, Wait, Message };
    Kind kind = Kind::Wait;
    std::string program;          // Run: program, without quotes
    std::string arguments;        // Run: the rest of the statement, as written
    std::string text;             // Open: target; Text: text to type; Message: text to show
    std::vector<KeyStroke> keys;  // Keys
    WindowOp window = WindowOp::Minimize;  // Window
    unsigned milliseconds = 0;             // Wait
    std::string statement;                 // the statement as written, for messages
};

struct ParseResult {
    bool ok = false;
    std::string name;             // display name, without the leading '*'
    std::vector<Action> actions;  // in execution order
    std::string error;            // why the command was rejected (when !ok)
};

// Bounds checked by the parser.
constexpr unsigned kMaxWaitMilliseconds = 60000;
constexpr int kMaxKeyRepeat = 100;

// How many bytes the character that begins with `first` takes in the ANSI code page: two for a
// lead byte of a double-byte code page, two to four for a UTF-8 lead byte, else one. Null for a
// code page of one byte per character.
using CharacterSize = std::size_t (*)(unsigned char first);

// The CharacterSize of UTF-8, for a system that keeps its 8-bit text in it.
std::size_t Utf8CharacterSize(unsigned char first);

// Splits a command into its fields: cut at each ",," (left to right; a comma right after a pair
// starts the next field). Fields are returned as written, without trimming.
std::vector<std::string> SplitFields(const std::string& command);

// Parses a whole command. Empty (blank) statement fields are skipped; a command without any
// statement, an unknown verb or a malformed argument is rejected.
// `lead` tells the characters of a multi-byte code page apart in `keys`.
ParseResult ParseScript(const std::string& command, CharacterSize lead = nullptr);

// Parses the argument of a `keys` statement. Returns false with `error` set when malformed.
// Every byte is one character, but for a lead byte, which takes the bytes of its character along.
bool ParseKeys(const std::string& keys, std::vector<KeyStroke>& strokes, std::string& error,
               CharacterSize lead = nullptr);

}  // namespace quillo::script
