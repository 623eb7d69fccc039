/*
 * Checks that a command string is parsed in full before anything in it is carried out, and that
 * what goes wrong comes back as a worded reason. A recording executor stands in for the real
 * actions: it turns each call into a line of text, so a test compares the whole run with a list of
 * strings. RunScript is driven from the raw command, RunActions from an already parsed one with a
 * chosen wording, and FailureText is checked by itself for both languages.
 */
#include "run_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillo::script {
namespace {

// Records every call; the call numbered `failAt` (1-based) reports failure.
class RecordingExecutor : public ScriptExecutor {
public:
    std::vector<std::string> calls;
    // Stays 0 for no failure: the count it is compared with is at least 1 by then.
    std::size_t failAt = 0;

    bool Run(const std::string& program, const std::string& arguments) override {
        return Record("run " + program + "|" + arguments);
    }
    bool Open(const std::string& target) override { return Record("open " + target); }
    bool PressKeys(const std::vector<KeyStroke>& keys) override {
        return Record("keys " + std::to_string(keys.size()));
    }
    bool TypeText(const std::string& text) override { return Record("text " + text); }
    bool Window(WindowOp op) override {
        return Record("window " + std::to_string(static_cast<int>(op)));
    }
    bool Wait(unsigned milliseconds) override {
        return Record("wait " + std::to_string(milliseconds));
    }
    bool Message(const std::string& text) override { return Record("message " + text); }

private:
    // The call is stored before the comparison, so the failing call is itself in the list. With
    // failAt 2 the list ends with two entries.
    bool Record(const std::string& call) {
        calls.push_back(call);
        return calls.size() != failAt;
    }
};

const char kEveryVerb[] =
    "*All,,run a.exe b c,,open C:\\x,,keys ^c{Enter},,text t u,,window close,,wait 5,,message m";

TEST(RunScript, CarriesOutEveryActionInOrder) {
    RecordingExecutor executor;
    std::string reason;
    EXPECT_TRUE(RunScript(kEveryVerb, executor, &reason)) << reason;
    // "keys 2" counts strokes: ^c is one stroke with its modifier, {Enter} the second. "window 3"
    // is the numeric value of the close operation, so reordering WindowOp breaks this line.
    const std::vector<std::string> expected = {
        "run a.exe|b c", "open C:\\x", "keys 2", "text t u", "window 3", "wait 5", "message m"};
    EXPECT_EQ(executor.calls, expected);
}

TEST(RunScript, RunsNothingWhenAnyStatementIsRejected) {
    // The first three scripts put a sound statement before the bad one, so an executor called
    // while parsing is still going on would leave a call behind.
    for (const char* script : {"*Bad,,run a.exe,,frobnicate x", "*Bad,,keys ^c,,wait 60001",
                               "*Bad,,message hi,,keys {Nope}", "*Empty,,", "Not a script"}) {
        RecordingExecutor executor;
        std::string reason;
        EXPECT_FALSE(RunScript(script, executor, &reason)) << script;
        EXPECT_TRUE(executor.calls.empty()) << script;
        EXPECT_FALSE(reason.empty()) << script;
    }
}

TEST(RunScript, NullCommandFails) {
    RecordingExecutor executor;
    EXPECT_FALSE(RunScript(nullptr, executor));
    EXPECT_TRUE(executor.calls.empty());
}

TEST(RunScript, StopsAtTheFirstFailingAction) {
    RecordingExecutor executor;
    executor.failAt = 2;
    std::string reason;
    EXPECT_FALSE(RunScript(kEveryVerb, executor, &reason));
    EXPECT_EQ(executor.calls, (std::vector<std::string>{"run a.exe|b c", "open C:\\x"}));
    // The box that shows it names the statement as written and its place.
    EXPECT_NE(reason.find("\"open C:\\x\" (statement 2 of \"All\")"), std::string::npos) << reason;
}

// Stands for the conversion of the system's code page to UTF-8: marks what it converted.
std::string Converted(const std::string& text) {
    return "<" + text + ">";
}

TEST(RunScript, FailureIsWordedInTheChosenLanguageWithTheStatementConverted) {
    RecordingExecutor executor;
    executor.failAt = 2;
    const ParseResult parsed = ParseScript(kEveryVerb);
    std::string reason;
    // The converter is applied to the statement and to the command name separately, while the
    // Russian sentence around them stays unmarked.
    EXPECT_FALSE(RunActions(parsed, executor, &reason, Wording{1, Converted}));
    EXPECT_EQ(reason, "Не удалось выполнить \"<open C:\\x>\" (оператор 2 команды \"<All>\").");
}

TEST(FailureTexts, EveryMessageHasARussianTextWithTheSameArguments) {
    // Walks the ids by number up to KeysCutShort, so a message added after that one is not covered
    // until this bound moves.
    for (int id = 0; id <= static_cast<int>(MessageId::KeysCutShort); ++id) {
        SCOPED_TRACE(id);
        const auto message = static_cast<MessageId>(id);
        const std::string english = FailureText(message, 0, {"@1", "@2", "@3", "@4"});
        const std::string russian = FailureText(message, 1, {"@1", "@2", "@3", "@4"});
        EXPECT_NE(english, russian);
        // Compares only whether each argument appears in both texts; their order may differ
        // between the languages.
        for (const char* arg : {"@1", "@2", "@3", "@4"}) {
            EXPECT_EQ(english.find(arg) == std::string::npos,
                      russian.find(arg) == std::string::npos)
                << arg;
        }
        // A percent sign left over would mean a marker that no argument filled; the arguments use
        // @ so they cannot cause one.
        EXPECT_EQ(english.find('%'), std::string::npos);
        EXPECT_EQ(russian.find('%'), std::string::npos);
    }
    // An argument is put in as it stands, never read for markers itself.
    EXPECT_EQ(FailureText(MessageId::NotACharacter, 0, {"%1"}),
              "\"%1\" is no character of the system's code page");
}

}  // namespace
}  // namespace quillo::script
