// Carrying out the command of a recognised symbol: a script command (beginning with "*") goes
// to the script engine, anything else to the shell.
#pragma once

#include <string>
#include <string_view>

#include "core/app.h"

namespace quillo {

// Carries out Commands[i], which is not empty. `handed_on`, when given, runs as soon as the
// command has been handed to the shell or the script engine, before any box about it.
void LaunchCommand(App& app, int i, void (*handed_on)(App&) = nullptr);

// The folder part of a command: its text up to and including the last backslash, empty when
// it has none.
std::string WorkingDirectory(std::string_view command);

}  // namespace quillo
