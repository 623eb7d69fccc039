#include "storage/startup_loader.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "commands/command_text.h"
#include "storage/framework_error.h"
#include "storage/number_syntax.h"

namespace quillo {

namespace {

constexpr char kMain[] = "Main";
constexpr char kMessages[] = "Messages";

// Converts the pieces of a directions entry into row `symbol`; returns how many it took.
// Throws ConversionError on a piece that is no integer.
std::int32_t ParseDirections(std::string_view line, SymbolTable& table, int symbol) {
    if (line.empty()) return 0;
    std::int32_t count = 0;
    std::size_t start = 0;
    while (count < kMaxDirections) {
        std::size_t space = line.find(' ', start);
        std::string_view piece = line.substr(
            start, space == std::string_view::npos ? std::string_view::npos : space - start);
        table.Directions[symbol][count++] = StrictToInt(piece);
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    return count;
}

}  // namespace

std::vector<std::int32_t> StoredEntryNumbers(SettingsFile& settings, std::int32_t n) {
    std::vector<std::int32_t> numbers;
    for (const std::string& key : settings.Keys(kMessages)) {
        // Exactly the decimal text of a number from 1: digits, no leading zero, no sign.
        if (key.empty() || key.size() > 10 || key[0] == '0' ||
            key.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::int64_t k = 0;
        for (char c : key) k = k * 10 + (c - '0');
        if (k <= n) numbers.push_back(static_cast<std::int32_t>(k));
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

void LoadCommandList(SettingsFile& settings, ComboBox& msl, Dialogs& dialogs) {
    SettingsFile::Batch batch(settings);
    std::int32_t n = settings.ReadNumber(kMessages, "NumOfMessages", 0);
    // Numbers without a key are passed over.
    const std::vector<std::int32_t> numbers = StoredEntryNumbers(settings, n);
    for (std::int32_t k : numbers) msl.Add(settings.ReadText(kMessages, IntToText(k), ""));
    const bool gaps = static_cast<std::int64_t>(numbers.size()) < n;
    if (!gaps) return;

    // The entries move down byte for byte: long, quoted or blank-padded values stay whole.
    std::vector<std::string> raw;
    for (std::int32_t k : numbers) {
        raw.push_back(settings.ReadRaw(kMessages, IntToText(k)).value_or(""));
    }
    for (std::size_t k = 0; k < raw.size(); ++k) {
        settings.WriteText(kMessages, IntToText(static_cast<std::int32_t>(k + 1)), raw[k]);
    }
    for (std::int32_t k : numbers) {
        if (k > static_cast<std::int64_t>(raw.size())) {
            settings.RemoveKey(kMessages, IntToText(k));
        }
    }
    settings.WriteNumber(kMessages, "NumOfMessages", static_cast<std::int32_t>(raw.size()));
    try {
        batch.Commit();
    } catch (const FrameworkError& e) {
        dialogs.ShowError(e.what());
    }
}

void LoadSymbols(SettingsFile& settings, SymbolTable& table, ListBox& list1, ListBox& list2,
                 Dialogs& dialogs) {
    // Every read from one copy of the file. The conversion error's box may run handlers that
    // write settings (Exit from the tray icon's menu); their writes reach the file.
    SettingsFile::Snapshot snapshot(settings);
    std::int32_t count = settings.ReadNumber(kMain, "Num", 0);
    if (count < 0) count = 0;
    if (count > kMaxSymbols) count = kMaxSymbols;

    table.Count = count;
    for (int i = 0; i < count; ++i) {
        std::string line = settings.ReadText(kMain, IntToText(i + 1), "");
        try {
            table.Lengths[i] = ParseDirections(line, table, i);
        } catch (const ConversionError& e) {
            table.ClearRow(i);
            table.Count = i;
            dialogs.ShowError(e.what());
            return;
        }
        table.Commands[i] = settings.ReadText(kMain, "a" + IntToText(i), "");
        list1.Add(IntToText(i));
        list2.Add(CommandDisplayText(table.Commands[i]));
    }
}

std::string DirectionsText(const SymbolTable& table, int symbol) {
    std::string text;
    for (int k = 0; k < table.Lengths[symbol]; ++k) {
        text += IntToText(table.Directions[symbol][k]);
        text += ' ';
    }
    return text;
}

}  // namespace quillo
