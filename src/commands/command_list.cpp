#include "commands/command_list.h"

#include <limits>
#include <optional>
#include <vector>

#include "storage/number_syntax.h"
#include "storage/settings_keys.h"
#include "storage/startup_loader.h"

namespace quillo {

namespace {

// Whether the file holds an entry equal to `text` with A to Z folded, as it reads back or as it
// was written: an entry stored with blanks at an end reads back without them, and adding the
// very same text again must not store it twice. A number up to n without a key reads as an
// empty entry.
bool Stored(SettingsFile& settings, std::int32_t n, const std::string& text) {
    // Every read of the comparison from one copy of the file; nothing is written here.
    SettingsFile::Snapshot snapshot(settings);
    const std::string folded = FoldAsciiCase(text);
    const std::vector<std::int32_t> numbers = StoredEntryNumbers(settings, n);
    if (folded.empty() && static_cast<std::int64_t>(numbers.size()) < n) return true;
    for (std::int32_t k : numbers) {
        const std::string key = keys::EntryKey(k);
        if (FoldAsciiCase(settings.ReadText(keys::kMessages, key, "")) == folded) return true;
        const std::optional<std::string> written = settings.ReadRaw(keys::kMessages, key);
        if (written && FoldAsciiCase(*written) == folded) return true;
    }
    return false;
}

}  // namespace

std::string FoldAsciiCase(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

void Button5Click(App& app) {
    SettingsFile& settings = app.settings;
    const std::string text = app.ui.MSL.Text();
    // One replace: the file holds the entry and its count, or neither; the list shows the
    // entry once the file holds it, so a refused write leaves both as they were. The count and
    // the entries compared are read from the text the write builds on: a read refused a moment
    // before (another program held the file) must not pass for an empty list, whose first entry
    // the new one would then overwrite. A file that cannot be read refuses the change.
    {
        SettingsFile::Batch batch(settings);
        const std::int32_t n = settings.ReadNumber(keys::kMessages, keys::kEntryCount, 0);
        // The count cannot grow past the largest number: nothing is added then.
        if (n == std::numeric_limits<std::int32_t>::max() || Stored(settings, n, text)) return;
        settings.WriteNumber(keys::kMessages, keys::kEntryCount, n + 1);
        settings.WriteText(keys::kMessages, keys::EntryKey(n + 1), text);
        batch.Commit();
    }
    app.ui.MSL.Add(text);
}

void Button6Click(App& app) {
    ComboBox& msl = app.ui.MSL;
    const int i = msl.ItemIndex();
    if (i < 0) return;
    const int c = msl.Count();

    SettingsFile& settings = app.settings;
    {
        SettingsFile::Batch batch(settings);
        // The entries move down byte for byte, as they stand in the file.
        for (int k = i + 2; k <= c; ++k) {
            settings.WriteText(keys::kMessages, keys::EntryKey(k - 1),
                               settings.ReadRaw(keys::kMessages, keys::EntryKey(k)).value_or(""));
        }
        settings.RemoveKey(keys::kMessages, keys::EntryKey(c));
        settings.WriteNumber(keys::kMessages, keys::kEntryCount,
                             settings.ReadNumber(keys::kMessages, keys::kEntryCount, 0) - 1);
        batch.Commit();
    }

    const std::string text = msl.Text();
    msl.Delete(i);
    msl.SetText(text);
}

}  // namespace quillo
