// What a script can do to the system. The Win32 executor carries the actions out; tests record
// them. Each call returns false when the action could not be carried out.
#pragma once

#include <string>
#include <vector>

#include "script_parser.h"

namespace quillo::script {

class ScriptExecutor {
public:
    virtual ~ScriptExecutor() = default;

    // Starts `program` (unquoted; searched like CreateProcess does) with `arguments`.
    virtual bool Run(const std::string& program, const std::string& arguments) = 0;
    // Opens a file, folder or link with its default action.
    virtual bool Open(const std::string& target) = 0;
    // Presses the keys in order, each with its modifiers held around it.
    virtual bool PressKeys(const std::vector<KeyStroke>& keys) = 0;
    // Types the text as Unicode characters.
    virtual bool TypeText(const std::string& text) = 0;
    // Acts on the foreground window.
    virtual bool Window(WindowOp op) = 0;
    virtual bool Wait(unsigned milliseconds) = 0;
    // Shows the text in a message box titled "Quillo".
    virtual bool Message(const std::string& text) = 0;

    // Why the last action that returned false failed, when the executor knows more than that
    // (UTF-8, in the language of the messages).
    virtual std::string LastFailure() const { return std::string(); }
};

}  // namespace quillo::script
