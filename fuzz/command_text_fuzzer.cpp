// ExtractField and CommandDisplayText on any text: a field is a piece of the text between
// ",," separators, the display text is a prefix of the command, and the script engine cuts
// fields exactly as the core does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_text.h"
#include "fuzz_check.h"
#include "script_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int n = data[0] % 5 + 1;  // the field numbers 1..5
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    const std::string field = quillo::ExtractField(text, n);
    FUZZ_CHECK(text.find(field) != std::string::npos);
    FUZZ_CHECK(field.find(",,") == std::string::npos);

    // The fields, joined with ",," again, give the text; a number past the last gives the last.
    const std::vector<std::string> fields = quillo::script::SplitFields(text);
    const auto count = static_cast<int>(fields.size());
    std::string joined;
    for (int k = 1; k <= count + 1; ++k) {
        const std::string f = quillo::ExtractField(text, k);
        FUZZ_CHECK(f == fields[static_cast<std::size_t>(k <= count ? k - 1 : count - 1)]);
        if (k <= count) joined += (k > 1 ? ",," : "") + f;
    }
    FUZZ_CHECK(joined == text);
    FUZZ_CHECK(field == fields[static_cast<std::size_t>(n <= count ? n - 1 : count - 1)]);

    const std::string display = quillo::CommandDisplayText(text);
    FUZZ_CHECK(std::string_view(text).substr(0, display.size()) == display);
    if (!text.empty() && text[0] == '*') {
        FUZZ_CHECK(display == fields[0]);
    } else {
        FUZZ_CHECK(display == text);
    }
    return 0;
}
