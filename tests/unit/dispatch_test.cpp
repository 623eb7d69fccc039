#include "core/dispatch.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "testing/memory_system.h"

namespace quillo {
namespace {

// Tells the user once about a file it could not read, as SettingsFile does, then stays quiet.
class QuietError : public FrameworkError {
public:
    QuietError() : FrameworkError("already told", true) {}
};

struct DispatchCase {
    const char* name;
    std::function<void()> handler;
    std::vector<std::string> shown;
};

// The one error boundary of every window procedure: what each kind of error shows, and that the
// next event is still handled.
TEST(Dispatch, ShowsWhatEndedTheHandlerAndHandlesTheNextEvent) {
    const DispatchCase cases[] = {
        {"conversion",
         [] { throw ConversionError("abc"); },
         {"'abc' is not a valid integer value."}},
        {"write",
         [] { throw WriteError(".\\gesture.ini"); },
         {"Unable to write to .\\gesture.ini."}},
        {"quiet", [] { throw QuietError(); }, {}},
        {"library", [] { throw std::length_error("string too long"); }, {"string too long"}},
        {"none", [] {}, {}},
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryDialogs dialogs;
        bool next = false;
        Dispatch(dialogs, c.handler);
        Dispatch(dialogs, [&] { next = true; });
        EXPECT_EQ(dialogs.errors, c.shown);
        EXPECT_TRUE(next);
    }
}

}  // namespace
}  // namespace quillo
