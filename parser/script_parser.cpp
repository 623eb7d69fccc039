/*
 * Turns the 8-bit text of a script command into a list of actions, or into a reason for rejecting
 * it. ParseScript splits the command, takes the name from the first field and hands each further
 * non-blank field to ParseStatement, which picks a parser by the verb. Errors travel up as a bool
 * and a string, and the first one drops the actions collected before it, so a command is accepted
 * whole or not at all. Nothing is kept between calls.
 */
#include "script_parser.h"

#include <cstddef>
#include <utility>

namespace quillo::script {
namespace {

// Virtual-key codes (numeric values of the Windows virtual-key table).
constexpr std::uint16_t kVkSpace = 0x20;
constexpr std::uint16_t kVkF1 = 0x70;

struct NamedKey {
    const char* name;  // lower case
    std::uint16_t vk;
    bool extended;
};

// Names must be lower case because LookUpNamedKey lowers only the input. The extended flag tells
// keys with the same code apart: enter and numpadenter are both 0x0D.
constexpr NamedKey kNamedKeys[] = {
    {"enter", 0x0D, false},
    {"return", 0x0D, false},
    {"tab", 0x09, false},
    {"esc", 0x1B, false},
    {"escape", 0x1B, false},
    {"space", 0x20, false},
    {"backspace", 0x08, false},
    {"bs", 0x08, false},
    {"delete", 0x2E, true},
    {"del", 0x2E, true},
    {"insert", 0x2D, true},
    {"ins", 0x2D, true},
    {"home", 0x24, true},
    {"end", 0x23, true},
    {"pgup", 0x21, true},
    {"pageup", 0x21, true},
    {"pgdn", 0x22, true},
    {"pagedown", 0x22, true},
    {"up", 0x26, true},
    {"down", 0x28, true},
    {"left", 0x25, true},
    {"right", 0x27, true},
    {"volumeup", 0xAF, true},
    {"volumedown", 0xAE, true},
    {"volumemute", 0xAD, true},
    {"mediaplaypause", 0xB3, true},
    {"medianext", 0xB0, true},
    {"mediaprev", 0xB1, true},
    {"mediastop", 0xB2, true},
    {"browserback", 0xA6, true},
    {"browserforward", 0xA7, true},
    {"browserrefresh", 0xA8, true},
    {"browserstop", 0xA9, true},
    {"browsersearch", 0xAA, true},
    {"browserfavorites", 0xAB, true},
    {"browserhome", 0xAC, true},
    {"launchmail", 0xB4, true},
    {"printscreen", 0x2C, true},
    {"apps", 0x5D, true},
    {"menu", 0x5D, true},
    {"pause", 0x13, false},
    {"capslock", 0x14, false},
    {"numlock", 0x90, true},
    {"scrolllock", 0x91, false},
    {"lwin", 0x5B, true},
    {"rwin", 0x5C, true},
    {"sleep", 0x5F, false},
    {"numpad0", 0x60, false},
    {"numpad1", 0x61, false},
    {"numpad2", 0x62, false},
    {"numpad3", 0x63, false},
    {"numpad4", 0x64, false},
    {"numpad5", 0x65, false},
    {"numpad6", 0x66, false},
    {"numpad7", 0x67, false},
    {"numpad8", 0x68, false},
    {"numpad9", 0x69, false},
    {"numpadmult", 0x6A, false},
    {"numpadadd", 0x6B, false},
    {"numpadsub", 0x6D, false},
    {"numpaddot", 0x6E, false},
    {"numpaddiv", 0x6F, true},
    {"numpadenter", 0x0D, true},
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
// Without the cast a signed char would make byte 0xE4 negative, and it would pass for ASCII.
bool IsNonAscii(char c) {
    return static_cast<unsigned char>(c) >= 0x80;
}
bool IsControl(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

// Lowers A to Z only, whatever the locale, which is enough because the verbs and names it is
// compared with are ASCII.
char ToLowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string ToLower(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = ToLowerAscii(c);
    return out;
}

std::string Trim(const std::string& s) {
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && IsBlank(s[begin])) ++begin;
    while (end > begin && IsBlank(s[end - 1])) --end;
    return s.substr(begin, end - begin);
}

// Parses a decimal number of at most `max`; false on anything else (sign, blanks, overflow).
bool ParseBounded(const std::string& s, unsigned max, unsigned& value) {
    if (s.empty()) return false;
    unsigned long long v = 0;
    for (char c : s) {
        if (!IsDigit(c)) return false;
        v = v * 10 + static_cast<unsigned>(c - '0');
        // Checked after every digit, so v can't overflow however long the number is: with max 24,
        // "250" fails at its second digit, when v is 25.
        if (v > max) return false;
    }
    value = static_cast<unsigned>(v);
    return true;
}

// Tries the table first, then the F keys. Sets only vk and extended, and leaves the stroke
// untouched when the name is unknown.
bool LookUpNamedKey(const std::string& name, KeyStroke& stroke) {
    const std::string lower = ToLower(name);
    for (const NamedKey& key : kNamedKeys) {
        if (lower == key.name) {
            stroke.vk = key.vk;
            stroke.extended = key.extended;
            return true;
        }
    }
    // F1..F24
    unsigned n = 0;
    // The test for '0' refuses "f05", which ParseBounded would read as 5.
    if (lower.size() >= 2 && lower[0] == 'f' && lower[1] != '0' &&
        ParseBounded(lower.substr(1), 24, n) && n >= 1) {
        // The codes of F1 to F24 are consecutive: "f5" gives 0x70 + 5 - 1 = 0x74.
        stroke.vk = static_cast<std::uint16_t>(kVkF1 + n - 1);
        return true;
    }
    return false;
}

// A key written as a character: letters and digits become their virtual keys (an upper-case
// letter adds Shift), a blank is the space bar, anything else is typed as a character.
KeyStroke CharacterStroke(const std::string& ch) {
    KeyStroke stroke;
    if (ch.size() == 1) {
        const char c = ch[0];
        if (c >= 'a' && c <= 'z') {
            // A letter's virtual key equals its upper-case ASCII code, so 'a' gives 0x41 with no
            // modifier.
            stroke.vk = static_cast<std::uint16_t>(c - 'a' + 'A');
            return stroke;
        }
        if (c >= 'A' && c <= 'Z') {
            stroke.vk = static_cast<std::uint16_t>(c);
            stroke.modifiers = kShift;
            return stroke;
        }
        if (IsDigit(c)) {
            stroke.vk = static_cast<std::uint16_t>(c);
            return stroke;
        }
        if (c == ' ') {
            stroke.vk = kVkSpace;
            return stroke;
        }
    }
    // Punctuation and non-ASCII characters end here: their key depends on the keyboard layout, so
    // vk stays 0 and the bytes travel in text.
    stroke.kind = KeyStroke::Kind::Character;
    stroke.text = ch;
    return stroke;
}

}  // namespace

// Bytes 0x80 to 0xC1 and 0xF5 upward never begin a UTF-8 character, so they count as one byte,
// like ASCII. The bytes after the first aren't looked at.
std::size_t Utf8CharacterSize(unsigned char first) {
    if (first >= 0xC2 && first <= 0xDF) return 2;
    if (first >= 0xE0 && first <= 0xEF) return 3;
    if (first >= 0xF0 && first <= 0xF4) return 4;
    return 1;
}

namespace {

// Bytes of the character at s[pos]: those its lead byte asks for when the text holds them all,
// else one.
std::size_t CharacterLength(const std::string& s, std::size_t pos, CharacterSize lead) {
    // The position must lie inside the string. The lead function is asked only about bytes from
    // 0x80 up.
    if (lead == nullptr || !IsNonAscii(s[pos])) return 1;
    const std::size_t size = lead(static_cast<unsigned char>(s[pos]));
    return size > 1 && pos + size <= s.size() ? size : 1;
}

// Parses "{Name}" or "{Name N}" starting at s[pos] == '{'; on success pos is past the '}'.
bool ParseBraced(const std::string& s, std::size_t& pos, KeyStroke& stroke, std::string& error,
                 CharacterSize lead) {
    const std::size_t n = s.size();
    std::size_t k = pos + 1;
    if (k >= n) {
        error = "'{' without a key name and '}'";
        return false;
    }
    // The first character always belongs to the name, so "{}}" and "{{}" name the braces.
    const std::size_t nameBegin = k++;
    while (k < n && s[k] != '}' && s[k] != ' ') ++k;
    const std::string name = s.substr(nameBegin, k - nameBegin);

    unsigned count = 1;
    while (k < n && s[k] == ' ') ++k;
    // The name ends at a blank or '}', so a digit here always follows a blank: {F5} is one press
    // of F5, {F5 3} is three.
    if (k < n && IsDigit(s[k])) {
        const std::size_t countBegin = k;
        while (k < n && IsDigit(s[k])) ++k;
        // ParseBounded refuses a count above the limit but accepts 0, which needs its own test.
        if (!ParseBounded(s.substr(countBegin, k - countBegin),
                          static_cast<unsigned>(kMaxKeyRepeat), count) ||
            count == 0) {
            error = "repeat count of {" + name + "} must be 1 to " + std::to_string(kMaxKeyRepeat);
            return false;
        }
        while (k < n && s[k] == ' ') ++k;
    }
    // A lone "{}" also ends here, as its '}' was taken for the name.
    if (k >= n || s[k] != '}') {
        error = "missing '}' after {" + name;
        return false;
    }
    // Moved before the name is checked, so pos may have changed even when the call fails;
    // ParseKeys gives up then and no longer uses it.
    pos = k + 1;

    // A name of exactly one character, even one of several bytes, means that character; a longer
    // one is looked up. So {+} is a plus sign and {Tab} a named key.
    if (name.size() == CharacterLength(name, 0, lead)) {
        if (IsControl(name[0])) {
            error = "control character in {}";
            return false;
        }
        stroke = CharacterStroke(name);
    } else {
        stroke = KeyStroke();
        if (!LookUpNamedKey(name, stroke)) {
            error = "unknown key name {" + name + "}";
            return false;
        }
    }
    // Set last, because both branches assign a whole new stroke, whose count is 1.
    stroke.count = static_cast<int>(count);
    return true;
}

// Parses a `run` argument: a program (optionally quoted) and the arguments after it.
bool ParseRun(const std::string& arg, Action& action, std::string& error) {
    if (arg.empty()) {
        error = "run needs a program";
        return false;
    }
    std::size_t rest = 0;
    if (arg[0] == '"') {
        // There is no escape for a quote: the next one ends the program.
        const std::size_t close = arg.find('"', 1);
        if (close == std::string::npos) {
            error = "missing closing quote after the program";
            return false;
        }
        action.program = arg.substr(1, close - 1);
        rest = close + 1;
        if (rest < arg.size() && !IsBlank(arg[rest])) {
            error = "a blank must follow the quoted program";
            return false;
        }
    } else {
        rest = 0;
        while (rest < arg.size() && !IsBlank(arg[rest])) ++rest;
        action.program = arg.substr(0, rest);
        if (action.program.find('"') != std::string::npos) {
            error = "a quote inside the program name (quote the whole program)";
            return false;
        }
    }
    if (Trim(action.program).empty()) {
        error = "run needs a program";
        return false;
    }
    // Quotes and inner blanks survive: for run "my app" -x "b c" the program is my app and the
    // arguments are -x "b c".
    action.arguments = Trim(arg.substr(rest));
    return true;
}

// Parses an `open` argument: the whole text, or one quoted string whose quotes are removed.
bool ParseOpen(const std::string& arg, Action& action, std::string& error) {
    std::string target = arg;
    if (!target.empty() && target[0] == '"') {
        // The first quote after the opening one must be the last byte, so "a" "b" is refused, as
        // is a lone quote.
        if (target.size() < 2 || target.back() != '"' || target.find('"', 1) != target.size() - 1) {
            error = "open takes one target; a quoted target must be quoted as a whole";
            return false;
        }
        target = target.substr(1, target.size() - 2);
    }
    if (Trim(target).empty()) {
        error = "open needs a file, folder or link";
        return false;
    }
    // Blanks inside the quotes are kept; Trim above only tests for an empty target.
    action.text = target;
    return true;
}

bool ParseWindow(const std::string& arg, Action& action, std::string& error) {
    static const struct {
        const char* name;
        WindowOp op;
    } kOps[] = {
        {"minimize", WindowOp::Minimize}, {"maximize", WindowOp::Maximize},
        {"restore", WindowOp::Restore},   {"close", WindowOp::Close},
        {"topmost", WindowOp::Topmost},   {"notopmost", WindowOp::NoTopmost},
    };
    const std::string lower = ToLower(arg);
    for (const auto& op : kOps) {
        if (lower == op.name) {
            action.window = op.op;
            return true;
        }
    }
    error = "window needs minimize, maximize, restore, close, topmost or notopmost";
    return false;
}

// Expects a trimmed, non-empty statement, so the verb starts at its first byte. The kind is set
// before the argument is parsed, so a failure leaves the action half filled and the caller must
// drop it.
bool ParseStatement(const std::string& statement, Action& action, std::string& error,
                    CharacterSize lead) {
    std::size_t verbEnd = 0;
    while (verbEnd < statement.size() && !IsBlank(statement[verbEnd])) ++verbEnd;
    const std::string verb = ToLower(statement.substr(0, verbEnd));
    const std::string arg = Trim(statement.substr(verbEnd));

    if (verb == "run") {
        action.kind = Action::Kind::Run;
        return ParseRun(arg, action, error);
    }
    if (verb == "open") {
        action.kind = Action::Kind::Open;
        return ParseOpen(arg, action, error);
    }
    if (verb == "keys") {
        action.kind = Action::Kind::Keys;
        return ParseKeys(arg, action.keys, error, lead);
    }
    if (verb == "text" || verb == "message") {
        action.kind = verb == "text" ? Action::Kind::Text : Action::Kind::Message;
        if (arg.empty()) {
            error = verb + " needs a text";
            return false;
        }
        // Taken as it stands, quotes included; only the blanks around it are gone.
        action.text = arg;
        return true;
    }
    if (verb == "window") {
        action.kind = Action::Kind::Window;
        return ParseWindow(arg, action, error);
    }
    if (verb == "wait") {
        action.kind = Action::Kind::Wait;
        // A missing argument fails too: "wait" alone is not a wait of 0.
        if (!ParseBounded(arg, kMaxWaitMilliseconds, action.milliseconds)) {
            error = "wait needs milliseconds from 0 to " + std::to_string(kMaxWaitMilliseconds);
            return false;
        }
        return true;
    }
    error = "unknown verb '" + statement.substr(0, verbEnd) + "'";
    return false;
}

}  // namespace

// Gives at least one field even for an empty command, which is why ParseScript may read fields[0]
// unchecked.
std::vector<std::string> SplitFields(const std::string& command) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i + 1 < command.size()) {
        if (command[i] == ',' && command[i + 1] == ',') {
            fields.push_back(command.substr(start, i - start));
            // Skips both commas, so a pair never overlaps the next: "a,,,b" gives "a" and ",b".
            i += 2;
            start = i;
        } else {
            ++i;
        }
    }
    fields.push_back(command.substr(start));
    return fields;
}

// Modifier signs pile up until the next key and apply to that key alone: "^+ab" is Ctrl+Shift+A,
// then a plain b. After a failure, strokes may still hold the keys read before the error.
bool ParseKeys(const std::string& keys, std::vector<KeyStroke>& strokes, std::string& error,
               CharacterSize lead) {
    strokes.clear();
    if (keys.empty()) {
        error = "keys needs at least one key";
        return false;
    }
    unsigned modifiers = kNoModifier;
    std::size_t pos = 0;
    while (pos < keys.size()) {
        const char c = keys[pos];
        if (c == '^' || c == '%' || c == '+' || c == '#') {
            modifiers |= c == '^' ? kCtrl : c == '%' ? kAlt : c == '+' ? kShift : kWin;
            ++pos;
            continue;
        }
        KeyStroke stroke;
        if (c == '{') {
            if (!ParseBraced(keys, pos, stroke, error, lead)) return false;
        } else if (c == '}') {
            error = "'}' without '{' (write {}} for a literal brace)";
            return false;
        } else if (IsNonAscii(c)) {
            // One character of the ANSI code page: "^фы" is Ctrl+ф, then ы.
            const std::size_t length = CharacterLength(keys, pos, lead);
            stroke = CharacterStroke(keys.substr(pos, length));
            pos += length;
        } else if (IsControl(c)) {
            error = "control character in keys";
            return false;
        } else {
            stroke = CharacterStroke(std::string(1, c));
            ++pos;
        }
        // Added rather than assigned, since an upper-case letter brings its own Shift: "^A" is
        // Ctrl+Shift+A.
        stroke.modifiers |= modifiers;
        modifiers = kNoModifier;
        strokes.push_back(stroke);
    }
    // ParseStatement trims the argument, so Ctrl with a trailing blank also ends here; Ctrl+Space
    // has to be written ^{space}.
    if (modifiers != kNoModifier) {
        error = "modifier at the end of keys without a key to apply to";
        return false;
    }
    return true;
}

ParseResult ParseScript(const std::string& command, CharacterSize lead) {
    ParseResult result;
    const std::vector<std::string> fields = SplitFields(command);
    const std::string head = Trim(fields[0]);
    if (head.empty() || head[0] != '*') {
        result.error = "a script command starts with '*'";
        return result;
    }
    // May be empty: "*,,wait 5" is accepted.
    result.name = Trim(head.substr(1));

    for (std::size_t i = 1; i < fields.size(); ++i) {
        const std::string statement = Trim(fields[i]);
        if (statement.empty()) continue;  // empty fields are skipped
        Action action;
        std::string error;
        action.statement = statement;
        if (!ParseStatement(statement, action, error, lead)) {
            result.actions.clear();
            // The number counts blank fields as well: in "*A,,,,foo" the faulty statement is
            // number 2.
            result.error = "statement " + std::to_string(i) + " \"" + statement + "\": " + error;
            return result;
        }
        result.actions.push_back(std::move(action));
    }
    if (result.actions.empty()) {
        result.error = "no statement after the display name";
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace quillo::script
