/*
 * Turns the text of the settings file into the command list and the symbol rows. Both readers take
 * a count first and then the numbered keys, and both hand back failures they expect as text beside
 * whatever was read. They differ in how they hold the file: the command list is read inside a
 * batch because it may be renumbered, the symbol rows inside a snapshot because nothing is
 * written.
 */
#include "storage/startup_loader.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/framework_error.h"
#include "storage/number_syntax.h"
#include "storage/settings_keys.h"

namespace quillo {

namespace {

// Converts the pieces of a directions entry, at most `max` of them. Throws ConversionError on a
// piece that is no integer.
std::vector<std::int32_t> ParseDirections(std::string_view line, std::int32_t max) {
    std::vector<std::int32_t> directions;
    if (line.empty()) return directions;
    std::size_t start = 0;
    // The limit is tested before a piece is converted, so surplus text is never parsed: "1 2 x"
    // with a `max` of 2 gives 1 and 2 and no error.
    while (static_cast<std::int32_t>(directions.size()) < max) {
        std::size_t space = line.find(' ', start);
        std::string_view piece = line.substr(
            start, space == std::string_view::npos ? std::string_view::npos : space - start);
        directions.push_back(StrictToInt(piece));
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    return directions;
}

}  // namespace

// Runs the same parser as ReadSymbolRows and drops the result, so the two agree as long as both
// get the same limit.
bool DirectionsRead(std::string_view line, std::int32_t max_directions) {
    try {
        ParseDirections(line, max_directions);
        return true;
    } catch (const ConversionError&) {
        return false;
    }
}

std::vector<std::int32_t> StoredEntryNumbers(SettingsFile& settings, std::int32_t n) {
    std::vector<std::int32_t> numbers;
    for (const std::string& key : settings.Keys(keys::kMessages)) {
        // Exactly the decimal text of a number from 1: digits, no leading zero, no sign.
        if (key.empty() || key.size() > 10 || key[0] == '0' ||
            key.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        // Ten digits at most fit easily in 64 bits; the comparison with `n` comes before the cast,
        // so the narrowing cannot overflow.
        std::int64_t k = 0;
        for (char c : key) k = k * 10 + (c - '0');
        if (k <= n) numbers.push_back(static_cast<std::int32_t>(k));
    }
    // Keys come in file order and may repeat; `unique` drops only neighbours, so the sort must
    // come first.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

CommandListRead ReadCommandList(SettingsFile& settings) {
    CommandListRead read;
    SettingsFile::Batch batch(settings);
    std::int32_t n = settings.ReadNumber(keys::kMessages, keys::kEntryCount, 0);
    // Numbers without a key are passed over.
    const std::vector<std::int32_t> numbers = StoredEntryNumbers(settings, n);
    for (std::int32_t k : numbers) {
        read.entries.push_back(settings.ReadText(keys::kMessages, keys::EntryKey(k), ""));
    }
    const bool gaps = static_cast<std::int64_t>(numbers.size()) < n;
    // Leaving without a commit writes nothing. An unreadable file also ends here, since its count
    // reads as 0.
    if (!gaps) return read;

    // The entries move down byte for byte: long, quoted or blank-padded values stay whole.
    std::vector<std::string> raw;
    for (std::int32_t k : numbers) {
        raw.push_back(settings.ReadRaw(keys::kMessages, keys::EntryKey(k)).value_or(""));
    }
    // With a count of 5 and keys 1, 3 and 5, the values go to 1, 2 and 3, key 5 is removed and the
    // count becomes 3.
    for (std::size_t k = 0; k < raw.size(); ++k) {
        settings.WriteText(keys::kMessages, keys::EntryKey(static_cast<std::int32_t>(k + 1)),
                           raw[k]);
    }
    for (std::int32_t k : numbers) {
        if (k > static_cast<std::int64_t>(raw.size())) {
            settings.RemoveKey(keys::kMessages, keys::EntryKey(k));
        }
    }
    settings.WriteNumber(keys::kMessages, keys::kEntryCount, static_cast<std::int32_t>(raw.size()));
    try {
        batch.Commit();
    } catch (const FrameworkError& e) {
        read.error = e.what();
    }
    return read;
}

SymbolRowsRead ReadSymbolRows(SettingsFile& settings, std::int32_t max_symbols,
                              std::int32_t max_directions) {
    SymbolRowsRead read;
    SettingsFile::Snapshot snapshot(settings);
    std::int32_t count = settings.ReadNumber(keys::kMain, keys::kSymbolCount, 0);
    if (count < 0) count = 0;
    if (count > max_symbols) count = max_symbols;
    for (std::int32_t i = 0; i < count; ++i) {
        // A missing key reads as an empty line and still yields a row, so row `i` stays symbol
        // `i`.
        std::string line = settings.ReadText(keys::kMain, keys::DirectionsKey(i), "");
        SymbolRow row;
        try {
            row.directions = ParseDirections(line, max_directions);
        } catch (const ConversionError& e) {
            read.error = e.what();
            return read;
        }
        row.command = settings.ReadText(keys::kMain, keys::CommandKey(i), "");
        read.rows.push_back(std::move(row));
    }
    return read;
}

}  // namespace quillo
