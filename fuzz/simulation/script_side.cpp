// The program's side of the script engine: each "*" command handed over as the shell hands it,
// checked against a parse of its own, and each command's end checked action by action.
#include <algorithm>
#include <optional>

#include "program.h"

namespace quillo::sim {

// A "*" command as the Windows shell hands it to the engine: in the system's code page, or
// refused by the shell itself, with a box of its own, when a character has no place in it. The
// engine answers as a parse of the whole command does; a sound command is queued unless one runs
// and three wait, and then the engine says so in a box of its own and still accepts it.
bool Program::HandToEngine(const std::string& command, int language) {
    const std::optional<std::string> ansi = code_page_.FromUtf8(command);
    if (!ansi) {
        Print(depth_, "box of the shell: \"%s\" holds characters outside the code page",
              command.c_str());
        return true;
    }
    const script::ParseResult direct = script::ParseScript(*ansi);
    const bool full = scripts_.size() >= 1 + script::ScriptQueue::kMaxWaiting;
    std::string notice;
    const unsigned char answer = engine_.HandOver(*ansi, language, &notice);
    if (answer != (direct.ok ? 1 : 0)) {
        Fail("the script engine answered %d for \"%s\"; its parse %s it", answer, command.c_str(),
             direct.ok ? "accepts" : "rejects");
    }
    if (!direct.ok) {
        Print(depth_, "the script engine rejects \"%s\": %s", command.c_str(),
              direct.error.c_str());
        rejection_unshown_ = true;
        return false;
    }
    const std::string expected = full ? script::FailureText(script::MessageId::QueueFull, language,
                                                            {WrittenCp1251(direct.name)})
                                      : std::string();
    if (notice != expected) {
        Fail(
            "with %zu commands queued, the script engine's notice for \"%s\" is \"%s\", not "
            "\"%s\"",
            scripts_.size(), command.c_str(), notice.c_str(), expected.c_str());
    }
    if (full) {
        Print(depth_, "engine box: \"%s\"", notice.c_str());
        return true;
    }
    scripts_.push_back({direct.name, direct.actions, language});
    Print(depth_, "the script engine queues \"%s\" (%zu queued)", command.c_str(), scripts_.size());
    return true;
}

// The program's own "Parse error!" box answers a command that the engine rejected, and only
// that.
void Program::ScriptErrorShown() {
    if (!rejection_unshown_) Fail("a script error box without a command the engine rejected");
    rejection_unshown_ = false;
}

// The command that runs goes to its end: its statements were handed to the executor as a parse
// of the command gives them, in order, up to the one that fails, off the window's thread; a
// failure reaches the user in the engine's box, naming the statement, its place and the command.
void Program::FinishScript(std::size_t fail_at, bool with_reason) {
    const SimEngine::Expected e = scripts_.front();
    scripts_.pop_front();
    const SimEngine::Ran ran = engine_.Finish(fail_at, with_reason);
    if (ran.on_window_thread)
        Fail("script command \"%s\" ran on the window's thread", e.name.c_str());
    const std::size_t n = e.actions.size();
    const bool fails = fail_at >= 1 && fail_at <= n;
    const std::size_t done = fails ? fail_at : n;
    for (std::size_t i = 0; i < std::max(done, ran.actions.size()); ++i) {
        const std::string want = i < done ? ActionText(e.actions[i]) : "(nothing)";
        const std::string got = i < ran.actions.size() ? ran.actions[i] : "(nothing)";
        if (want != got) {
            Fail("action %zu of script command \"%s\" ran as \"%s\", not \"%s\"", i + 1,
                 e.name.c_str(), got.c_str(), want.c_str());
        }
    }
    std::vector<std::string> boxes;
    if (fails) {
        using script::MessageId;
        const std::string statement = WrittenCp1251(e.actions[fail_at - 1].statement);
        const std::string place = std::to_string(fail_at);
        const std::string name = WrittenCp1251(e.name);
        boxes.push_back(with_reason
                            ? script::FailureText(MessageId::StatementFailedBecause, e.language,
                                                  {statement, place, name, SimEngine::kReason})
                            : script::FailureText(MessageId::StatementFailed, e.language,
                                                  {statement, place, name}));
    }
    for (const std::string& box : ran.boxes) Print(depth_, "engine box: \"%s\"", box.c_str());
    if (ran.boxes != boxes) {
        Fail("script command \"%s\" ended with %zu engine boxes (\"%s\"), not %zu (\"%s\")",
             e.name.c_str(), ran.boxes.size(), ran.boxes.empty() ? "" : ran.boxes[0].c_str(),
             boxes.size(), boxes.empty() ? "" : boxes[0].c_str());
    }
}

}  // namespace quillo::sim
