// Errors that end the running handler and show in the application's error box, titled
// "Quillo", the way a failed conversion or a refused settings write always has.
#pragma once

#include <stdexcept>
#include <string>

namespace quillo {

class FrameworkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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

}  // namespace quillo
