// The script parser on any bytes: it never crashes, and what it accepts stays within its bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "script_parser.h"

using namespace quillo::script;

// Turns the input bytes unchanged, zero bytes included, into one command and holds ParseScript to
// a two-way result. A refusal carries an error text and no actions, so a half-parsed script never
// comes back; an acceptance carries no error and at least one action, whose fields are then
// checked by kind.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string command(reinterpret_cast<const char*>(data), size);
    const ParseResult result = ParseScript(command);
    if (!result.ok) {
        FUZZ_CHECK(!result.error.empty());
        FUZZ_CHECK(result.actions.empty());
        return 0;
    }
    FUZZ_CHECK(result.error.empty());
    FUZZ_CHECK(!result.actions.empty());
    for (const Action& action : result.actions) {
        switch (action.kind) {
            case Action::Kind::Wait:
                // Only the upper bound is checked, so a wait of 0 passes.
                FUZZ_CHECK(action.milliseconds <= kMaxWaitMilliseconds);
                break;
            case Action::Kind::Keys:
                FUZZ_CHECK(!action.keys.empty());
                for (const KeyStroke& key : action.keys) {
                    // A count of 0 fails here: a stroke that is present is pressed at least once.
                    FUZZ_CHECK(key.count >= 1 && key.count <= kMaxKeyRepeat);
                    if (key.kind == KeyStroke::Kind::Character) FUZZ_CHECK(!key.text.empty());
                }
                break;
            case Action::Kind::Run:
                FUZZ_CHECK(!action.program.empty());
                break;
            case Action::Kind::Open:
            case Action::Kind::Text:
            case Action::Kind::Message:
                FUZZ_CHECK(!action.text.empty());
                break;
            case Action::Kind::Window:
                break;
        }
    }
    return 0;
}
