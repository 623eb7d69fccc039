// ProfileDocument on any text and any sequence of writes: a value written is the value read
// back by the reading rules, and a serialised document parses to the same document.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "storage/profile_document.h"

namespace {

using quillo::ProfileDocument;

// Section and key names as the program spells them: a few letters and digits, so that writes
// meet the same names again in other letter cases.
std::string Name(FuzzedDataProvider& in) {
    static constexpr char kLetters[] = "aAbB12";
    std::string name(in.ConsumeIntegralInRange<std::size_t>(1, 3), 'a');
    for (char& c : name) c = kLetters[in.ConsumeIntegralInRange<std::size_t>(0, 5)];
    return name;
}

// A value on one line, as the reading rules give it back: trimmed, one pair of matching quotes
// removed, cut to its first 2047 characters.
std::string AsRead(std::string_view v) {
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
    }
    return quillo::CutToCharacters(std::string(v), quillo::kMaxValueLength);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    ProfileDocument doc = ProfileDocument::Parse(in.ConsumeRandomLengthString(4096));
    const std::string once = doc.Serialize();
    FUZZ_CHECK(ProfileDocument::Parse(once).Serialize() == once);

    while (in.remaining_bytes() > 0) {
        const std::string section = Name(in);
        const std::string key = Name(in);
        if (in.ConsumeBool()) {
            doc.Remove(section, key);
            continue;
        }
        std::string value = in.ConsumeRandomLengthString(64);
        for (char& c : value) {
            if (c == '\n' || c == '\r') c = ' ';  // a value is one line
        }
        doc.Set(section, key, value);
        FUZZ_CHECK(doc.Has(section, key));
        const std::optional<std::string> read = doc.Find(section, key);
        FUZZ_CHECK(read && *read == AsRead(value));
    }
    const std::string text = doc.Serialize();
    FUZZ_CHECK(ProfileDocument::Parse(text).Serialize() == text);
    return 0;
}
