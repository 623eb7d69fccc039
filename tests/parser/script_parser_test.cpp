#include "script_parser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace quillo::script {
namespace {

// Compact form of a key stroke: modifier letters (C A S W) and '-', then the virtual key in hex
// with 'x' when extended, or the character in quotes; "*N" when repeated.
std::string Describe(const KeyStroke& key) {
    std::string out;
    if (key.modifiers & kCtrl) out += 'C';
    if (key.modifiers & kAlt) out += 'A';
    if (key.modifiers & kShift) out += 'S';
    if (key.modifiers & kWin) out += 'W';
    if (!out.empty()) out += '-';
    if (key.kind == KeyStroke::Kind::VirtualKey) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(key.vk));
        out += hex;
        if (key.extended) out += 'x';
    } else {
        out += "'" + key.text + "'";
    }
    if (key.count != 1) out += "*" + std::to_string(key.count);
    return out;
}

std::string Describe(const Action& action) {
    switch (action.kind) {
        case Action::Kind::Run:
            return "run " + action.program + "|" + action.arguments;
        case Action::Kind::Open:
            return "open " + action.text;
        case Action::Kind::Text:
            return "text " + action.text;
        case Action::Kind::Message:
            return "message " + action.text;
        case Action::Kind::Wait:
            return "wait " + std::to_string(action.milliseconds);
        case Action::Kind::Window: {
            static const char* const kNames[] = {"minimize", "maximize", "restore",
                                                 "close",    "topmost",  "notopmost"};
            return std::string("window ") + kNames[static_cast<int>(action.window)];
        }
        case Action::Kind::Keys: {
            std::string out = "keys";
            for (const KeyStroke& key : action.keys) out += " " + Describe(key);
            return out;
        }
    }
    return "?";
}

std::string Describe(const ParseResult& result) {
    std::string out;
    for (const Action& action : result.actions) {
        if (!out.empty()) out += " ; ";
        out += Describe(action);
    }
    return out;
}

struct Accepted {
    const char* script;
    const char* actions;  // the actions, described as above, joined by " ; "
};

class AcceptedScript : public ::testing::TestWithParam<Accepted> {};

TEST_P(AcceptedScript, ParsesToActions) {
    const ParseResult result = ParseScript(GetParam().script);
    ASSERT_TRUE(result.ok) << GetParam().script << ": " << result.error;
    EXPECT_EQ(Describe(result), GetParam().actions) << GetParam().script;
}

const Accepted kAccepted[] = {
    // Fields and trimming.
    {"*Name,,run x,,wait 10", "run x| ; wait 10"},
    {"*  Name  ,,   wait 10   ,,\ttext  hi  ", "wait 10 ; text hi"},
    {"*A,,,,wait 1", "wait 1"},                      // empty field skipped
    {"*A,,wait 1,,", "wait 1"},                      // trailing ",," skipped
    {"*A,,wait 1,,   ,,wait 2", "wait 1 ; wait 2"},  // blank field skipped
    {"*A, B, C,,text 1,2,3", "text 1,2,3"},          // single commas are plain text
    {"*,,wait 5", "wait 5"},                         // empty display name
    {"*A,,RUN a,,Keys b,,TEXT c,,wAiT 1", "run a| ; keys 42 ; text c ; wait 1"},
    // run
    {"*N,,run notepad.exe C:\\notes\\todo.txt", "run notepad.exe|C:\\notes\\todo.txt"},
    {"*N,,run \"C:\\Program Files\\x\\x.exe\" -a b", "run C:\\Program Files\\x\\x.exe|-a b"},
    {"*N,,run \"C:\\Program Files\\x\\x.exe\"", "run C:\\Program Files\\x\\x.exe|"},
    {"*N,,run \"x y.exe\"\t-a", "run x y.exe|-a"},
    {"*N,,run x.exe \"a b\"  c", "run x.exe|\"a b\"  c"},
    {"*N,,run cmd.exe /c echo ok> marker.txt", "run cmd.exe|/c echo ok> marker.txt"},
    // open
    {"*F,,open C:\\Users", "open C:\\Users"},
    {"*F,,open \"C:\\My Folder\"", "open C:\\My Folder"},
    {"*F,,open C:\\My Folder\\a b.txt", "open C:\\My Folder\\a b.txt"},
    {"*F,,open https://example.com/?q=a,b", "open https://example.com/?q=a,b"},
    // text and message keep the text as written (no key syntax, inner blanks kept)
    {"*T,,text Hello,  {world}! ^c", "text Hello,  {world}! ^c"},
    {"*T,,text \"quoted\"", "text \"quoted\""},
    {"*T,,text Gr\xFC\xDF"
     "e \xC3\xA4",
     "text Gr\xFC\xDF"
     "e \xC3\xA4"},
    {"*Hi,,message Done, \xE9t\xE9.", "message Done, \xE9t\xE9."},
    // window
    {"*W,,window minimize,,window MAXIMIZE,,Window Restore",
     "window minimize ; window maximize ; window restore"},
    {"*W,,window close,,window topmost,,window NoTopmost",
     "window close ; window topmost ; window notopmost"},
    // wait
    {"*W,,wait 0,,wait 60000,,wait 007", "wait 0 ; wait 60000 ; wait 7"},
    // keys: modifiers
    {"*Copy,,keys ^c", "keys C-43"},
    {"*Close tab,,keys ^w", "keys C-57"},
    {"*K,,keys %{F4}", "keys A-73"},
    {"*K,,keys +{Tab}", "keys S-09"},
    {"*K,,keys #d", "keys W-44"},
    {"*K,,keys ^+{Esc}", "keys CS-1B"},
    {"*K,,keys #%+^x", "keys CASW-58"},
    {"*K,,keys ^c^v", "keys C-43 C-56"},  // a modifier applies to the next key only
    // keys: letters, digits, blank, other characters
    {"*K,,keys Ab1", "keys S-41 42 31"},
    {"*K,,keys a b", "keys 41 20 42"},
    {"*K,,keys ^-", "keys C-'-'"},
    {"*K,,keys a.b", "keys 41 '.' 42"},
    // keys: named keys, case-insensitive, with counts
    {"*Louder,,keys {VolumeUp 5}", "keys AFx*5"},
    {"*K,,keys {enter}{TAB 3}{pgdn}{Right 100}{f24}{F1}{Enter  2 }",
     "keys 0D 09*3 22x 27x*100 87 70 0D*2"},
    {"*K,,keys {Esc}{Space}{Backspace}{Delete}{Insert}{Home}{End}{PgUp}",
     "keys 1B 20 08 2Ex 2Dx 24x 23x 21x"},
    {"*K,,keys {Up}{Down}{Left}{Right}{PrintScreen}{Apps}{Menu}",
     "keys 26x 28x 25x 27x 2Cx 5Dx 5Dx"},
    {"*K,,keys {VolumeDown}{VolumeMute}{MediaPlayPause}{MediaNext}{MediaPrev}{MediaStop}",
     "keys AEx ADx B3x B0x B1x B2x"},
    {"*K,,keys {BrowserBack}{BrowserForward}{BrowserRefresh}", "keys A6x A7x A8x"},
    {"*K,,keys ^{Tab 3}", "keys C-09*3"},
    // keys: literal braces and modifier characters
    {"*K,,keys {{}{}}{^}{%}{+}{#}", "keys '{' '}' '^' '%' '+' '#'"},
    {"*Zoom,,keys ^{+}", "keys C-'+'"},
    {"*K,,keys {} 3}{a 2}", "keys '}'*3 41*2"},
    // keys: one character per byte of a single-byte ANSI code page ("^фы" in code page 1251 is
    // Ctrl+ф, then ы)
    {"*K,,keys ^\xE4", "keys C-'\xE4'"},
    {"*K,,keys ^\xF4\xFB", "keys C-'\xF4' '\xFB'"},
    {"*K,,keys \xC3\xA4x", "keys '\xC3' '\xA4' 58"},
    {"*K,,keys {\xE4 2}", "keys '\xE4'*2"},
};
INSTANTIATE_TEST_SUITE_P(Table, AcceptedScript, ::testing::ValuesIn(kAccepted));

struct Rejected {
    const char* script;
    const char* reason;  // part of the rejection reason
};

class RejectedScript : public ::testing::TestWithParam<Rejected> {};

TEST_P(RejectedScript, IsRejectedWithReason) {
    const ParseResult result = ParseScript(GetParam().script);
    EXPECT_FALSE(result.ok) << GetParam().script;
    EXPECT_TRUE(result.actions.empty()) << GetParam().script;
    EXPECT_NE(result.error.find(GetParam().reason), std::string::npos)
        << GetParam().script << ": " << result.error;
}

const Rejected kRejected[] = {
    {"*K,,keys {\xC3\xA4}", "unknown key name"},  // two characters of a one-byte code page
    // Shape of the command.
    {"", "starts with '*'"},
    {"Name,,wait 1", "starts with '*'"},
    {"*Name", "no statement"},
    {"*Name,,", "no statement"},
    {"*Name,,   ,,\t", "no statement"},
    {"*Bad,,frobnicate x", "unknown verb 'frobnicate'"},
    {"*A,,wait 1,,,,bogus", "statement 3 \"bogus\": unknown verb"},
    {"*A,,text a,,,", "unknown verb ','"},    // the third comma starts the next field
    {"*A,,,text a", "unknown verb ',text'"},  // ... also right after the display name
    {"*A,,runx", "unknown verb 'runx'"},
    // run
    {"*A,,run", "run needs a program"},
    {"*A,,run \"C:\\x.exe -a", "missing closing quote"},
    {"*A,,run \"\" x", "run needs a program"},
    {"*A,,run \"x\"y", "a blank must follow"},
    {"*A,,run a\"b", "quote inside the program"},
    // open, text, message
    {"*A,,open", "open needs"},
    {"*A,,open \"x", "quoted as a whole"},
    {"*A,,open \"a\" b", "quoted as a whole"},
    {"*A,,open \"\"", "open needs"},
    {"*A,,text", "text needs a text"},
    {"*A,,text    ", "text needs a text"},
    {"*A,,message", "message needs a text"},
    // window
    {"*A,,window", "window needs"},
    {"*A,,window fullscreen", "window needs"},
    {"*A,,window minimize now", "window needs"},
    // wait
    {"*A,,wait", "wait needs milliseconds"},
    {"*A,,wait -1", "wait needs milliseconds"},
    {"*A,,wait 60001", "wait needs milliseconds"},
    {"*A,,wait 1.5", "wait needs milliseconds"},
    {"*A,,wait 10ms", "wait needs milliseconds"},
    {"*A,,wait 99999999999999999999999", "wait needs milliseconds"},
    {"*A,,keys ^c,,wait 1 2", "statement 2"},
    // keys
    {"*A,,keys", "at least one key"},
    {"*A,,keys ^", "modifier at the end"},
    {"*A,,keys a+", "modifier at the end"},
    {"*A,,keys {", "'{' without"},
    {"*A,,keys {Enter", "missing '}'"},
    {"*A,,keys {Enter x}", "missing '}'"},
    {"*A,,keys }", "'}' without '{'"},
    {"*A,,keys {}", "missing '}'"},
    {"*A,,keys {Nope}", "unknown key name {Nope}"},
    {"*A,,keys {F25}", "unknown key name"},
    {"*A,,keys {F0}", "unknown key name"},
    {"*A,,keys {Enter 0}", "repeat count"},
    {"*A,,keys {Enter 101}", "repeat count"},
    {"*A,,keys a\x01", "control character"},
};
INSTANTIATE_TEST_SUITE_P(Table, RejectedScript, ::testing::ValuesIn(kRejected));

// A double-byte code page (lead bytes as in code page 932): a lead byte takes its trail byte
// along, also a trail byte that is ASCII.
std::size_t ShiftJisSize(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC) ? 2 : 1;
}

TEST(ParseKeysDoubleByte, ALeadByteAndItsTrailAreOneCharacter) {
    const ParseResult result = ParseScript("*K,,keys ^\x82\xA0\x83\x5C{\x82\xA2 2}", ShiftJisSize);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(Describe(result), "keys C-'\x82\xA0' '\x83\x5C' '\x82\xA2'*2");
}

// A high byte that leads no character is a character of its own: half-width katakana in code
// page 932, and every letter of a code page with one byte per character (Windows 1251).
std::size_t OneByteEach(unsigned char) {
    return 1;
}

TEST(ParseKeysDoubleByte, AHighByteThatLeadsNothingIsOneCharacter) {
    struct Case {
        CharacterSize size;
        const char* command;
        const char* described;
    };
    const Case cases[] = {
        {ShiftJisSize, "*K,,keys \xB1z\xDFq", "keys '\xB1' 5A '\xDF' 51"},
        {OneByteEach, "*K,,keys \xEF\xF0\xE8{\xE2 2}", "keys '\xEF' '\xF0' '\xE8' '\xE2'*2"},
    };
    for (const Case& c : cases) {
        const ParseResult result = ParseScript(c.command, c.size);
        ASSERT_TRUE(result.ok) << c.command << ": " << result.error;
        EXPECT_EQ(Describe(result), c.described) << c.command;
    }
}

// A system whose 8-bit code page is UTF-8: each character is whole, of two, three or four bytes.
TEST(ParseKeysUtf8, EachCharacterIsWhole) {
    const ParseResult result = ParseScript(
        "*K,,keys ^\xD0\x9F\xE2\x82\xAC{\xF0\x9F\x98\x80 2}\xD1\x8B", Utf8CharacterSize);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(Describe(result), "keys C-'\xD0\x9F' '\xE2\x82\xAC' '\xF0\x9F\x98\x80'*2 '\xD1\x8B'");
}

TEST(ParseScript, KeepsTheDisplayName) {
    EXPECT_EQ(ParseScript("*  Close tab ,,keys ^w").name, "Close tab");
    EXPECT_EQ(ParseScript("*A, B,,wait 1").name, "A, B");
}

TEST(SplitFields, CutsAtEachPairOfCommas) {
    using Fields = std::vector<std::string>;
    EXPECT_EQ(SplitFields("*A"), Fields({"*A"}));
    EXPECT_EQ(SplitFields("*A,b"), Fields({"*A,b"}));
    EXPECT_EQ(SplitFields("*A,,b,,c"), Fields({"*A", "b", "c"}));
    EXPECT_EQ(SplitFields("*A,,b,,,c"), Fields({"*A", "b", ",c"}));
    EXPECT_EQ(SplitFields("*A,,,,b"), Fields({"*A", "", "b"}));
    EXPECT_EQ(SplitFields("*A,,b,,"), Fields({"*A", "b", ""}));
    EXPECT_EQ(SplitFields("*A,,b,,,"), Fields({"*A", "b", ","}));
    EXPECT_EQ(SplitFields(" x ,, y "), Fields({" x ", " y "}));
}

}  // namespace
}  // namespace quillo::script
