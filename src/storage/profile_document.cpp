#include "storage/profile_document.h"

#include <algorithm>

namespace quillo {

namespace {

constexpr std::size_t npos = std::string::npos;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

// The name of a section header line ("[name]"), or nothing for other lines.
std::optional<std::string_view> SectionName(std::string_view line) {
    std::string_view t = Trim(line);
    if (t.empty() || t.front() != '[') return std::nullopt;
    std::size_t close = t.find(']');
    if (close == npos) return std::nullopt;
    return Trim(t.substr(1, close - 1));
}

// The key of an entry line, or nothing for a line without "=".
std::optional<std::string_view> KeyOf(std::string_view line) {
    std::size_t eq = line.find('=');
    if (eq == npos) return std::nullopt;
    return Trim(line.substr(0, eq));
}

}  // namespace

std::string CutToCharacters(std::string text, std::size_t max_chars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Count lead bytes only; continuation bytes are 10xxxxxx.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (chars == max_chars) {
                text.resize(i);
                break;
            }
            ++chars;
        }
    }
    return text;
}

ProfileDocument ProfileDocument::Parse(std::string_view text) {
    ProfileDocument doc;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == npos ? npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        doc.lines_.emplace_back(line);
        if (end == npos) break;
        start = end + 1;
    }
    return doc;
}

ProfileDocument::Location ProfileDocument::Locate(std::string_view section,
                                                  std::string_view key) const {
    Location loc{npos, npos, npos};
    bool inside = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (auto name = SectionName(lines_[i])) {
            if (inside) break;  // the section ended; later sections of the same name are ignored
            if (EqualsNoCase(*name, section)) {
                inside = true;
                loc.section_line = i;
                loc.section_end = i + 1;
            }
            continue;
        }
        if (!inside) continue;
        if (auto k = KeyOf(lines_[i])) {
            loc.section_end = i + 1;
            if (loc.key_line == npos && EqualsNoCase(*k, key)) loc.key_line = i;
        }
    }
    return loc;
}

std::optional<std::string> ProfileDocument::Find(std::string_view section,
                                                 std::string_view key) const {
    Location loc = Locate(section, key);
    if (loc.key_line == npos) return std::nullopt;
    const std::string& line = lines_[loc.key_line];
    std::string_view value = Trim(std::string_view(line).substr(line.find('=') + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return CutToCharacters(std::string(value), kMaxValueLength);
}

bool ProfileDocument::Has(std::string_view section, std::string_view key) const {
    return Locate(section, key).key_line != npos;
}

std::vector<std::string> ProfileDocument::Keys(std::string_view section) const {
    std::vector<std::string> keys;
    bool inside = false;
    for (const std::string& line : lines_) {
        if (auto name = SectionName(line)) {
            if (inside) break;  // as in Locate: the first section of the name counts
            inside = EqualsNoCase(*name, section);
            continue;
        }
        if (!inside) continue;
        if (auto k = KeyOf(line)) keys.emplace_back(*k);
    }
    return keys;
}

void ProfileDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    Location loc = Locate(section, key);
    if (loc.key_line != npos) {
        std::string& line = lines_[loc.key_line];
        std::string spelled(Trim(std::string_view(line).substr(0, line.find('='))));
        line = spelled + "=" + std::string(value);
        return;
    }
    std::string entry = std::string(key) + "=" + std::string(value);
    if (loc.section_line == npos) {
        lines_.push_back("[" + std::string(section) + "]");
        lines_.push_back(std::move(entry));
        return;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(loc.section_end), std::move(entry));
}

void ProfileDocument::Remove(std::string_view section, std::string_view key) {
    Location loc = Locate(section, key);
    if (loc.key_line != npos) lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(loc.key_line));
}

std::string ProfileDocument::Serialize() const {
    std::string out;
    std::size_t total = 0;
    for (const auto& line : lines_) total += line.size() + 2;
    out.reserve(total);
    for (const auto& line : lines_) {
        out += line;
        out += "\r\n";
    }
    return out;
}

}  // namespace quillo
