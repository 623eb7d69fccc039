/*
 * Carries script actions out through an executor. RunScript parses a command and passes an
 * accepted result to RunActions, which calls Execute for one action after another until one
 * returns false. The reason for a failed action is worded in RunActions, since Execute hands back
 * only the executor's bool.
 */
#include "run_script.h"

namespace quillo::script {

bool Execute(const Action& action, ScriptExecutor& executor) {
    switch (action.kind) {
        case Action::Kind::Run:
            return executor.Run(action.program, action.arguments);
        case Action::Kind::Open:
            return executor.Open(action.text);
        case Action::Kind::Keys:
            return executor.PressKeys(action.keys);
        case Action::Kind::Text:
            return executor.TypeText(action.text);
        case Action::Kind::Window:
            return executor.Window(action.window);
        case Action::Kind::Wait:
            return executor.Wait(action.milliseconds);
        case Action::Kind::Message:
            return executor.Message(action.text);
    }
    // Reached only by a kind that no case names; it counts as a failure, so RunActions stops there
    // too.
    return false;
}

bool RunScript(const char* command, ScriptExecutor& executor, std::string* reason) {
    if (command == nullptr) {
        if (reason) *reason = "no command";
        return false;
    }
    const ParseResult parsed = ParseScript(command);
    if (!parsed.ok) {
        if (reason) *reason = parsed.error;
        return false;
    }
    return RunActions(parsed, executor, reason);
}

bool RunActions(const ParseResult& parsed, ScriptExecutor& executor, std::string* reason,
                const Wording& wording) {
    for (std::size_t i = 0; i < parsed.actions.size(); ++i) {
        const Action& action = parsed.actions[i];
        if (!Execute(action, executor)) {
            if (reason) {
                // Already UTF-8 in the language of the messages, so it goes into the text as it
                // is, while the statement and the command's name pass through wording.Written
                // first.
                const std::string why = executor.LastFailure();
                const std::string statement = wording.Written(action.statement);
                // Counted from 1: a failure at i = 2 is reported as place 3.
                const std::string place = std::to_string(i + 1);
                const std::string name = wording.Written(parsed.name);
                *reason = why.empty()
                              ? FailureText(MessageId::StatementFailed, wording.language_index,
                                            {statement, place, name})
                              : FailureText(MessageId::StatementFailedBecause,
                                            wording.language_index, {statement, place, name, why});
            }
            return false;
        }
    }
    return true;
}

}  // namespace quillo::script
