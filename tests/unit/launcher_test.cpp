// LaunchCommand: script commands to the engine with pumping around the call, everything else
// to the shell with the working directory cut at the last backslash.
#include "commands/launcher.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace quillo {
namespace {

using LauncherTest = EngineTest;

TEST_F(LauncherTest, OpensOtherCommandsWithTheFolderUpToTheLastBackslash) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"C:\\Program Files\\Tool\\tool.exe", "C:\\Program Files\\Tool\\"},
        {"C:\\notes.txt", "C:\\"},
        {"D:\\Music\\", "D:\\Music\\"},
        {"notepad.exe", ""},
        {"mailto:someone@example.org", ""},
        {"https://example.org/a/b", ""},
        {"notepad.exe C:\\docs\\todo.txt", "notepad.exe C:\\docs\\"},
    };
    for (const auto& [command, dir] : cases) {
        SCOPED_TRACE(command);
        // One fixture serves all rows, so the record is emptied to leave just this row's call for
        // the comparison.
        sys.shell.opened.clear();
        app.table.Commands[3] = command;
        LaunchCommand(app, 3);
        EXPECT_EQ(sys.shell.opened,
                  (std::vector<std::pair<std::string, std::string>>{{command, dir}}));
    }
    // Neither of these is reset in the loop, so one check here covers every row.
    EXPECT_TRUE(sys.shell.scripts.empty());
    EXPECT_EQ(sys.pump.pumps, 0);
}

TEST_F(LauncherTest, ScriptCommandGoesWholeToTheEngineBetweenTwoPumps) {
    app.table.Commands[0] = "*";
    // Each pump notes how many scripts the engine has received so far. The expected {0, 1}
    // therefore places the call after the first pump and before the second.
    std::vector<std::size_t> calls_seen_at_pump;
    sys.pump.At(1, [&] { calls_seen_at_pump.push_back(sys.shell.scripts.size()); });
    sys.pump.At(2, [&] { calls_seen_at_pump.push_back(sys.shell.scripts.size()); });
    LaunchCommand(app, 0);
    EXPECT_EQ(sys.shell.scripts, std::vector<std::string>{"*"});
    EXPECT_EQ(calls_seen_at_pump, (std::vector<std::size_t>{0, 1}));
    EXPECT_TRUE(sys.shell.opened.empty());
    EXPECT_TRUE(sys.dialogs.script_errors.empty());
}

TEST_F(LauncherTest, FailedScriptShowsOneBoxInTheLanguageChosenMeanwhile) {
    AddSymbol({0}, "*Calc,,run calc.exe");
    sys.shell.script_result = false;
    // The language changes while the launch pumps before calling the engine.
    sys.pump.When([this] { return sys.cursor.reads >= 3; },
                  [this] {
                      // The inner hook is registered only once the stroke is over, and its
                      // condition holds at once. The language thus stays 0 during the stroke and
                      // is 1 by the time the engine is called.
                      app.state.GestureEnded = true;
                      sys.pump.When([] { return true; }, [this] { app.state.LanguageIndex = 1; });
                  });
    // The launch is reached through recognition here, so this path has to match the symbol {0}
    // added above.
    sys.cursor.FollowPath({{0, 0}, {25, 0}});
    User([this] { c.Button1.PerformClick(); });

    EXPECT_EQ(sys.shell.scripts, std::vector<std::string>{"*Calc,,run calc.exe"});
    // The engine words its own messages about the command in that language too.
    EXPECT_EQ(sys.shell.script_languages, std::vector<int>{1});
    EXPECT_EQ(sys.dialogs.script_errors,
              std::vector<std::string>{"Ошибка Parser'а! Чтобы избежать этой ошибки,\r\n"
                                       "поставьте стандартный Parser.dll!"});
    EXPECT_TRUE(app.state.Stopped);
    EXPECT_EQ(c.Button1.caption, "Старт");
}

TEST_F(LauncherTest, FailedScriptInEnglish) {
    app.table.Commands[0] = "*x";
    sys.shell.script_result = false;
    LaunchCommand(app, 0);
    // Nothing sets a language in this test, so index 0 is the fixture's starting value.
    EXPECT_EQ(sys.shell.script_languages, std::vector<int>{0});
    EXPECT_EQ(sys.dialogs.script_errors,
              std::vector<std::string>{
                  "Parse error! To correct this error\r\ninstall standart Parser.dll!"});
}

}  // namespace
}  // namespace quillo
