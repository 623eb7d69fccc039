/*
 * Splits settings text into lines, classifies each as header, key or other, and edits single lines
 * so that the rest keep their text. Locate finds the section and key for reading and editing by
 * key, while Keys scans by the same first-section rule. Edits must change lines_ and kinds_
 * together, because names are cut out of a line by the offsets stored for it. Serialize then joins
 * the lines again.
 */
#include "storage/profile_document.h"

#include <algorithm>

namespace quillo {

namespace {

constexpr std::size_t npos = std::string::npos;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Only ASCII letters fold; the bytes of other UTF-8 characters compare as they are, so "É" and "é"
// stay different names.
char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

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
    // Text after the bracket is ignored: "[ Main ] x" names the section "Main".
    return Trim(t.substr(1, close - 1));
}

// The key of an entry line, or nothing for a line without "=".
std::optional<std::string_view> KeyOf(std::string_view line) {
    std::size_t eq = line.find('=');
    if (eq == npos) return std::nullopt;
    // The name may be empty ("=x"), and a line such as ";a=b" counts as a key named ";a".
    return Trim(line.substr(0, eq));
}

}  // namespace

// Stops at the lead byte of the first character too many, so no character is split: "aéb" cut to 2
// keeps the three bytes of "aé".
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

std::string ValueAsRead(std::string_view text) {
    std::string_view value = Trim(text);
    // The length check keeps a lone quote from serving as both opening and closing one. Blanks
    // inside the quotes survive, since trimming is done before they are removed.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return CutToCharacters(std::string(value), kMaxValueLength);
}

// The header test comes first, so "[a=b]" is a section, while "[a=b" without a closing bracket is
// a key named "[a". The name is kept as an offset, not a view, so it stays valid when the strings
// in lines_ move in memory.
ProfileDocument::LineKind ProfileDocument::Classify(std::string_view line) {
    LineKind k;
    if (auto name = SectionName(line)) {
        k.kind = LineKind::Header;
        k.name_begin = static_cast<std::size_t>(name->data() - line.data());
        k.name_length = name->size();
    } else if (auto key = KeyOf(line)) {
        k.kind = LineKind::Key;
        k.name_begin = static_cast<std::size_t>(key->data() - line.data());
        k.name_length = key->size();
    }
    return k;
}

std::string_view ProfileDocument::NameOf(std::size_t i) const {
    return std::string_view(lines_[i]).substr(kinds_[i].name_begin, kinds_[i].name_length);
}

void ProfileDocument::Insert(std::size_t at, std::string line) {
    // Classified before the next statement moves the text out of `line`.
    kinds_.insert(kinds_.begin() + static_cast<std::ptrdiff_t>(at), Classify(line));
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

ProfileDocument ProfileDocument::Parse(std::string_view text) {
    ProfileDocument doc;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == npos ? npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        doc.lines_.emplace_back(line);
        doc.kinds_.push_back(Classify(line));
        // A line break at the very end starts no further line: "a\nb\n" gives two lines, "a\n\n"
        // gives "a" and an empty one.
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
        const LineKind& k = kinds_[i];
        if (k.kind == LineKind::Header) {
            if (inside) break;  // the section ended; later sections of the same name are ignored
            if (EqualsNoCase(NameOf(i), section)) {
                inside = true;
                loc.section_line = i;
                loc.section_end = i + 1;
            }
            continue;
        }
        if (!inside || k.kind != LineKind::Key) continue;
        // Only key lines push the end forward, so a new key goes before trailing blank lines. With
        // the header at 0, a key at 1 and a blank line at 2, it is inserted at 2.
        loc.section_end = i + 1;
        // The first of several lines with the same key wins.
        if (loc.key_line == npos && k.name_length == key.size() && EqualsNoCase(NameOf(i), key)) {
            loc.key_line = i;
        }
    }
    return loc;
}

std::optional<std::string> ProfileDocument::Find(std::string_view section,
                                                 std::string_view key) const {
    Location loc = Locate(section, key);
    if (loc.key_line == npos) return std::nullopt;
    const std::string& line = lines_[loc.key_line];
    // A line classified as a key has an "=", so the search cannot fail here.
    return ValueAsRead(std::string_view(line).substr(line.find('=') + 1));
}

std::optional<std::string> ProfileDocument::FindRaw(std::string_view section,
                                                    std::string_view key) const {
    Location loc = Locate(section, key);
    if (loc.key_line == npos) return std::nullopt;
    const std::string& line = lines_[loc.key_line];
    return line.substr(line.find('=') + 1);
}

bool ProfileDocument::Has(std::string_view section, std::string_view key) const {
    return Locate(section, key).key_line != npos;
}

// Returns copies in the file's spelling, so they outlast later edits; a key that stands twice is
// listed twice.
std::vector<std::string> ProfileDocument::Keys(std::string_view section) const {
    std::vector<std::string> keys;
    bool inside = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (kinds_[i].kind == LineKind::Header) {
            if (inside) break;  // as in Locate: the first section of the name counts
            inside = EqualsNoCase(NameOf(i), section);
            continue;
        }
        if (inside && kinds_[i].kind == LineKind::Key) keys.emplace_back(NameOf(i));
    }
    return keys;
}

bool ProfileDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    Location loc = Locate(section, key);
    if (loc.key_line != npos) {
        std::string& line = lines_[loc.key_line];
        // Built as a separate string because NameOf is a view into the line being replaced. The
        // file's spelling wins: setting "num" to 3 on "Num=2" gives "Num=3".
        std::string updated = std::string(NameOf(loc.key_line)) + "=" + std::string(value);
        if (updated == line) return false;
        line = std::move(updated);
        // The offsets can shift, since blanks before the name are dropped in the new text.
        kinds_[loc.key_line] = Classify(line);
        return true;
    }
    std::string entry = std::string(key) + "=" + std::string(value);
    if (loc.section_line == npos) {
        // Header first, then entry, each at the current end, so the key falls inside the new
        // section.
        Insert(lines_.size(), "[" + std::string(section) + "]");
        Insert(lines_.size(), std::move(entry));
        return true;
    }
    Insert(loc.section_end, std::move(entry));
    return true;
}

bool ProfileDocument::Remove(std::string_view section, std::string_view key) {
    // A hand-edited file may hold the key twice in the section: every line of it goes, or the
    // next one would be read in its place.
    bool removed = false;
    // Located afresh each round, as the erase shifts the indexes of the lines below.
    for (Location loc = Locate(section, key); loc.key_line != npos; loc = Locate(section, key)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(loc.key_line));
        kinds_.erase(kinds_.begin() + static_cast<std::ptrdiff_t>(loc.key_line));
        removed = true;
    }
    return removed;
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
