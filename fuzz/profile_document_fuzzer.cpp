// ProfileDocument on any text and any sequence of writes and removals: a value written is the
// value read back by the reading rules, every lookup finds what a plain reading of the document's
// text by those rules finds, and a serialised document parses to the same document.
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

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The value of a key read from the text line by line: the first section of the name counts,
// up to the next section header; the first line of the key in it gives the value.
std::optional<std::string> PlainFind(std::string_view text, std::string_view section,
                                     std::string_view key) {
    bool inside = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view t = Trim(line);
        if (!t.empty() && t.front() == '[' && t.find(']') != std::string_view::npos) {
            if (inside) return std::nullopt;
            inside = EqualsNoCase(Trim(t.substr(1, t.find(']') - 1)), section);
            continue;
        }
        const std::size_t eq = line.find('=');
        if (inside && eq != std::string_view::npos && EqualsNoCase(Trim(line.substr(0, eq)), key)) {
            return AsRead(line.substr(eq + 1));
        }
    }
    return std::nullopt;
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
        const std::string other_section = Name(in);
        const std::string other_key = Name(in);
        if (in.ConsumeBool()) {
            doc.Remove(section, key);
        } else {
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
        FUZZ_CHECK(doc.Find(section, key) == PlainFind(text, section, key));
        FUZZ_CHECK(doc.Find(other_section, other_key) == PlainFind(text, other_section, other_key));
    }
    const std::string text = doc.Serialize();
    FUZZ_CHECK(ProfileDocument::Parse(text).Serialize() == text);
    return 0;
}
