// Errors that end the running handler and show in the application's error box, titled
// "Quillo", the way a failed conversion or a refused settings write always has.
#pragma once

#include <stdexcept>
#include <string>

namespace quillo {

class FrameworkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // An error the user has already been told about ends the handler without a second box.
    bool Quiet() const { return quiet_; }

protected:
    FrameworkError(const std::string& text, bool quiet) : std::runtime_error(text), quiet_(quiet) {}

private:
    bool quiet_ = false;
};

// A text that is no whole number met a strict integer conversion.
class ConversionError : public FrameworkError {
public:
    explicit ConversionError(const std::string& text)
        : FrameworkError("'" + text + "' is not a valid integer value.") {}
};

// The settings file could not be written; it keeps its old content.
class WriteError : public FrameworkError {
public:
    explicit WriteError(const std::string& path)
        : FrameworkError("Unable to write to " + path + ".") {}
};

// The settings file exists but cannot be read: nothing is written to it, so that content the
// program could not see is never replaced. Told once; later refusals end their handlers quietly.
// When this is so from the start, nothing is saved until the program starts again, and the text
// says so.
class ReadError : public FrameworkError {
public:
    ReadError(const std::string& path, bool quiet, bool whole_session = false)
        : FrameworkError("Unable to read " + path + "." +
                             (whole_session ? " The settings will not be saved until Quillo is "
                                              "started again."
                                            : ""),
                         quiet) {}
};

}  // namespace quillo
