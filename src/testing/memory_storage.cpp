/*
 * Keeps the tests' files in a map from path to contents and converts text between UTF-8 and 8-bit
 * code pages. A read or replace passes the injected faults first and reaches the map only when
 * none of them stops it. The two functions on a bare map mimic an interrupted replace and its
 * recovery, and the store calls them on its own map. Both code pages share one decoder and one
 * encoder.
 */
#include "testing/memory_storage.h"

#include <cstdint>

namespace quillo {

namespace {

// Code points of the bytes 0x80..0xFF; 0 marks the one byte without a character (0x98),
// which the system maps to U+0098.
constexpr std::uint16_t kUpperHalf[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// The range of `cp` picks the length, and each trailing byte carries six bits: U+0410 becomes 0xD0
// 0x90.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one code point at `pos`, advancing it; nothing for malformed input.
std::optional<std::uint32_t> NextCodePoint(std::string_view s, std::size_t& pos) {
    // Plain char may be signed, so the bytes are made unsigned before shifting. `pos` must be
    // inside `s`; the callers' loops check that.
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    std::uint8_t lead = byte(pos);
    int extra = lead < 0x80           ? 0
                : (lead >> 5) == 0x6  ? 1
                : (lead >> 4) == 0xE  ? 2
                : (lead >> 3) == 0x1E ? 3
                                      : -1;
    if (extra < 0) return std::nullopt;
    // The mask is 0x1F, 0x0F or 0x07 for one, two or three trailing bytes. For 0xD0 0x90 it leaves
    // 0x10, and the loop makes (0x10 << 6) | 0x10 = 0x410.
    std::uint32_t cp = extra == 0 ? lead : (lead & (0x3F >> extra));
    for (int i = 1; i <= extra; ++i) {
        if (pos + static_cast<std::size_t>(i) >= s.size()) return std::nullopt;
        std::uint8_t b = byte(pos + static_cast<std::size_t>(i));
        if ((b & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Reached only on success: after a failure `pos` still points at the lead byte.
    pos += static_cast<std::size_t>(extra) + 1;
    return cp;
}

}  // namespace

// The order of the checks decides which fault is spent first: with one unreadable read and one
// held read set, the calls give Unreadable, then Held, then the content. A lasting fault leaves
// the counters behind it untouched.
FileRead MemoryFileStore::Read(const std::string& path) {
    if (unreadable) return FileRead::Unreadable();
    if (unreadable_reads > 0) {
        --unreadable_reads;
        return FileRead::Unreadable();
    }
    // Either condition is enough, so `held` outlasts the clock. At `now` equal to `held_until` the
    // file is free again.
    if (held || (clock != nullptr && clock->now < held_until)) return FileRead::Held();
    if (held_reads > 0) {
        --held_reads;
        return FileRead::Held();
    }
    auto it = files.find(path);
    if (it == files.end()) return FileRead::Missing();
    return FileRead::Of(it->second);
}

bool MemoryFileStore::Replace(const std::string& path, const std::string& bytes) {
    // Counted before any check, so the first call is number 1 and a fault number left at 0 matches
    // no call.
    ++attempts;
    if (refuse_writes || attempts == refuse_attempt) return false;
    if (attempts == die_at_attempt) {
        files[path + ".tmp"] = bytes;
        // Thrown after the temporary entry is stored, so a test that catches it finds that entry
        // in `files`.
        throw ProcessDied{};
    }
    if (attempts == halfway_attempt) {
        StopReplaceHalfWay(files, path, bytes);
        return false;
    }
    files[path] = bytes;
    // The file holds whole text again: what an earlier replace left beside it goes.
    files.erase(path + ".tmp");
    files.erase(path + ".bak");
    ++replaces;
    return true;
}

// Goes by the map alone: no fault applies here and no counter changes.
bool MemoryFileStore::RestoreLeftover(const std::string& path) {
    return PutLeftoverBack(files, path);
}

void StopReplaceHalfWay(std::map<std::string, std::string>& files, const std::string& path,
                        const std::string& bytes) {
    auto old = files.find(path);
    // Without an old file there is no text to back up, and only the temporary entry is written.
    if (old != files.end()) {
        // Inserting into a std::map leaves `old` valid, so it can still be erased after the move.
        files[path + ".bak"] = std::move(old->second);
        files.erase(old);
    }
    files[path + ".tmp"] = bytes;
}

// After a half-way stop the new text returns under `path` and the ".bak" entry stays, until the
// next successful Replace erases it.
bool PutLeftoverBack(std::map<std::string, std::string>& files, const std::string& path) {
    if (files.count(path) != 0) return false;
    for (const char* suffix : {".tmp", ".bak"}) {
        auto leftover = files.find(path + suffix);
        if (leftover == files.end()) continue;
        files[path] = std::move(leftover->second);
        files.erase(leftover);
        return true;
    }
    return false;
}

// Cannot fail, as each byte has a code point: 0xC0 reads entry 0x40, U+0410, and goes out as two
// bytes.
std::string Cp1251CodePage::ToUtf8(std::string_view ansi) const {
    std::string out;
    out.reserve(ansi.size());
    for (char c : ansi) {
        auto b = static_cast<std::uint8_t>(c);
        if (b < 0x80) {
            out += c;
        } else {
            std::uint16_t cp = kUpperHalf[b - 0x80];
            AppendUtf8(out, cp == 0 ? b : cp);
        }
    }
    return out;
}

// All or nothing: one malformed sequence or one character outside the page gives no result, while
// empty input gives an empty string.
std::optional<std::string> Cp1251CodePage::FromUtf8(std::string_view utf8) const {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        std::optional<std::uint32_t> cp = NextCodePoint(utf8, pos);
        if (!cp) return std::nullopt;
        if (*cp < 0x80) {
            out += static_cast<char>(*cp);
            continue;
        }
        bool found = false;
        for (int i = 0; i < 128; ++i) {
            // Fills the table's gap as ToUtf8 does, so U+0098 comes back as byte 0x98.
            std::uint32_t mapped =
                kUpperHalf[i] == 0 ? static_cast<std::uint32_t>(0x80 + i) : kUpperHalf[i];
            if (mapped == *cp) {
                out += static_cast<char>(0x80 + i);
                found = true;
                break;
            }
        }
        if (!found) return std::nullopt;
    }
    return out;
}

bool Utf8CodePage::Holds(std::string_view bytes) const {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        if (!NextCodePoint(bytes, pos)) return false;
    }
    return true;
}

std::string Utf8CodePage::ToUtf8(std::string_view ansi) const {
    std::string out;
    out.reserve(ansi.size());
    std::size_t pos = 0;
    while (pos < ansi.size()) {
        const std::size_t start = pos;
        if (NextCodePoint(ansi, pos)) {
            // Copies the source bytes as they are, without encoding them again.
            out.append(ansi.substr(start, pos - start));
        } else {
            AppendUtf8(out, 0xFFFD);
            // Skips one byte only, so the loop moves on and a good character right after a bad
            // byte survives: 0xD0 0x41 gives U+FFFD and then "A".
            pos = start + 1;
        }
    }
    return out;
}

// Valid text comes back byte for byte; the legacy page is not tried for the rest.
std::optional<std::string> Utf8CodePage::FromUtf8(std::string_view utf8) const {
    if (!Holds(utf8)) return std::nullopt;
    return std::string(utf8);
}

}  // namespace quillo
