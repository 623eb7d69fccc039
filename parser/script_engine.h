// How the engine takes a command handed over to it: the whole command is checked at once and the
// answer given; its statements then run on the queue's thread, after those of every command
// handed over before, through an executor made for it there. parser.dll joins this to Windows
// (the Win32 executor, message boxes, the debugger's output); other hosts join it to their own.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "script_executor.h"
#include "script_messages.h"
#include "script_parser.h"
#include "script_queue.h"

namespace quillo::script {

// What the host supplies. Every function must be set but `lead` and `written`.
struct EngineHost {
    CharacterSize lead = nullptr;  // the characters of the system's code page
    // Text as written in a command (the system's code page) as UTF-8, for the messages.
    std::string (*written)(const std::string&) = nullptr;
    // Makes the executor of one command, on the queue's thread, in the language of the messages.
    std::function<std::unique_ptr<ScriptExecutor>(int language_index)> executor;
    // A command rejected by the parser: why (the caller's answer says the rest).
    std::function<void(const std::string& reason)> rejected;
    // A statement failed while running, or the command stopped unexpectedly: the caller has long
    // had its answer, so the reason (UTF-8) is shown to the user. Called on the queue's thread.
    std::function<void(const std::string& reason)> failed;
    // A sound command not run because enough wait already (UTF-8); called on the caller's thread.
    std::function<void(const std::string& reason)> refused;
};

// Parses `command` (zero terminated, in the system's code page) and hands its statements to
// `queue`. Returns 0 when the command is rejected (nothing of it runs; a null pointer too), 1
// when it is accepted, also when the queue refuses it: the command itself has no fault, and the
// host tells the user through `refused`. The messages of the command speak `language_index`.
// `host` must outlive every job handed over.
unsigned char HandOver(ScriptQueue& queue, const char* command, int language_index,
                       const EngineHost& host);

}  // namespace quillo::script
