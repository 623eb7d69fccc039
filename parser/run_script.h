// Parses a whole script command, then carries its actions out in order through an executor.
#pragma once

#include <string>

#include "script_executor.h"
#include "script_messages.h"

namespace quillo::script {

// Returns true when every action was carried out. Nothing runs when the command is rejected
// (null, not a script, unknown verb, malformed argument, no statement); execution stops at the
// first action that fails. When `reason` is given, it receives why false was returned.
bool RunScript(const char* command, ScriptExecutor& executor, std::string* reason = nullptr);

// Carries out the actions of an accepted command in order, up to the first that fails; then
// `reason` (when given) names that statement and why it failed, worded as `wording` says.
bool RunActions(const ParseResult& parsed, ScriptExecutor& executor, std::string* reason = nullptr,
                const Wording& wording = Wording());

// Carries out one parsed action.
bool Execute(const Action& action, ScriptExecutor& executor);

}  // namespace quillo::script
