// Section "Exclude" of the settings file, and how an entry names a program.
#include "storage/exclude_list.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "storage/number_syntax.h"
#include "storage/settings_keys.h"

namespace quillo {

namespace {

// The key's number when it is exactly the decimal text of a number from 1 (no sign, no leading
// zero, no blanks), 0 otherwise.
std::int64_t EntryNumber(std::string_view key) {
    if (key.empty() || key.size() > 10 || key[0] == '0' ||
        key.find_first_not_of("0123456789") != std::string_view::npos) {
        return 0;
    }
    std::int64_t k = 0;
    for (char c : key) k = k * 10 + (c - '0');
    return k;
}

// The numbered keys of the section with their numbers, ascending by number; a number spelt
// twice keeps its first key.
std::vector<std::pair<std::int64_t, std::string>> NumberedKeys(SettingsFile& settings) {
    std::vector<std::pair<std::int64_t, std::string>> numbered;
    for (std::string& key : settings.Keys(keys::kExclude)) {
        const std::int64_t k = EntryNumber(key);
        if (k > 0) numbered.emplace_back(k, std::move(key));
    }
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    numbered.erase(std::unique(numbered.begin(), numbered.end(),
                               [](const auto& a, const auto& b) { return a.first == b.first; }),
                   numbered.end());
    return numbered;
}

// Decodes one UTF-8 character at `i`, moving past it; a byte that starts no valid character
// stands for itself (as a value above any code point, so that it only equals itself).
std::uint32_t NextCharacter(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    std::size_t length = 1;
    std::uint32_t code = lead;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    }
    if (length > 1 && i + length <= text.size()) {
        bool valid = true;
        for (std::size_t k = 1; k < length; ++k) {
            if ((byte(i + k) & 0xC0u) != 0x80u) valid = false;
            code = (code << 6) | (byte(i + k) & 0x3Fu);
        }
        if (valid) {
            i += length;
            return code;
        }
    }
    i += 1;
    return lead < 0x80 ? lead : 0x110000u + lead;
}

std::uint32_t FoldCase(std::uint32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;  // Latin-1 capitals
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;              // Cyrillic А..Я
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;              // Cyrillic Ѐ..Џ (Ё among them)
    return c;
}

}  // namespace

std::vector<std::string> ReadExcludeList(SettingsFile& settings) {
    std::vector<std::string> entries;
    SettingsFile::Snapshot snapshot(settings);
    const std::int32_t n = settings.ReadNumber(keys::kExclude, keys::kExcludeCount, 0);
    for (const auto& [k, key] : NumberedKeys(settings)) {
        if (k > n) break;
        std::string entry = settings.ReadText(keys::kExclude, key, "");
        if (entry.empty() || ExcludeListHolds(entries, entry)) continue;
        entries.push_back(std::move(entry));
    }
    return entries;
}

void WriteExcludeList(SettingsFile& settings, const std::vector<std::string>& entries) {
    SettingsFile::Batch batch(settings);
    const std::vector<std::string> present = settings.Keys(keys::kExclude);
    // No section, and none is needed; but a file that could not be read may hold one, and the
    // write must then be refused, not taken as done.
    if (entries.empty() && present.empty() && batch.FileRead()) return;
    const auto count = static_cast<std::int32_t>(entries.size());
    settings.WriteNumber(keys::kExclude, keys::kExcludeCount, count);
    for (std::int32_t k = 1; k <= count; ++k) {
        settings.WriteText(keys::kExclude, IntToText(k), entries[static_cast<std::size_t>(k - 1)]);
    }
    for (const std::string& key : present) {
        // Also a number spelt another way ("01"): the section keeps one key for each entry.
        const bool numbered =
            !key.empty() && key.find_first_not_of("0123456789") == std::string::npos;
        const std::int64_t k = EntryNumber(key);
        if (numbered && (k < 1 || k > count)) settings.RemoveKey(keys::kExclude, key);
    }
    batch.Commit();
}

std::string ExcludeEntryText(std::string_view text) {
    return ValueAsRead(text);
}

bool SameFileName(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (FoldCase(NextCharacter(a, i)) != FoldCase(NextCharacter(b, j))) return false;
    }
    return i == a.size() && j == b.size();
}

std::string_view FileNamePart(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool ExcludeEntryMatches(std::string_view entry, const ProgramImage& image) {
    if (entry.empty()) return false;
    if (entry.find('\\') != std::string_view::npos) {
        return !image.path.empty() && SameFileName(entry, image.path);
    }
    const std::string_view name = image.name.empty() ? FileNamePart(image.path) : image.name;
    return !name.empty() && SameFileName(entry, name);
}

bool ExcludedProgram(const std::vector<std::string>& entries, const ProgramImage& image) {
    for (const std::string& entry : entries) {
        if (ExcludeEntryMatches(entry, image)) return true;
    }
    return false;
}

bool ExcludeListHolds(const std::vector<std::string>& entries, std::string_view entry) {
    for (const std::string& e : entries) {
        if (SameFileName(e, entry)) return true;
    }
    return false;
}

}  // namespace quillo
