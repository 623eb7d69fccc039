#include "symbols/deletion.h"

#include <string>
#include <utility>

#include "core/list2_extent.h"
#include "core/texts.h"
#include "storage/number_syntax.h"
#include "storage/settings_keys.h"
#include "symbols/symbol_view.h"

namespace quillo {

namespace {

constexpr int kDeleteKey = 46;

// The settings keys of symbols s.. move down one number: directions under "i+1", command under
// "ai" (settings_keys.h).
void ShiftFileKeys(SettingsFile& settings, int s, int count) {
    settings.RemoveKey(keys::kMain, keys::DirectionsKey(s));
    settings.RemoveKey(keys::kMain, keys::CommandKey(s));
    for (int i = s + 1; i < count; ++i) {
        settings.WriteText(keys::kMain, keys::DirectionsKey(i - 1),
                           settings.ReadText(keys::kMain, keys::DirectionsKey(i), ""));
        settings.WriteText(keys::kMain, keys::CommandKey(i - 1),
                           settings.ReadText(keys::kMain, keys::CommandKey(i), ""));
    }
    settings.RemoveKey(keys::kMain, keys::DirectionsKey(count - 1));
    settings.RemoveKey(keys::kMain, keys::CommandKey(count - 1));
    settings.WriteNumber(keys::kMain, keys::kSymbolCount, count - 1);
}

}  // namespace

void Button3Click(App& app) {
    SymbolTable& table = app.table;
    const int s = app.ui.List1.ItemIndex();
    // Rows past the table are never deleted.
    if (s < 0 || s >= table.Count) {
        UpdateList2Extent(app);
        return;
    }
    const int lang = app.state.LanguageIndex;
    if (!app.sys.dialogs.Confirm(Text(TextId::DeleteCaption, lang),
                                 Text(TextId::DeleteQuestion, lang))) {
        return;
    }

    // The file first, whole: when it refuses the write, nothing has changed anywhere.
    {
        SettingsFile::Batch batch(app.settings);
        ShiftFileKeys(app.settings, s, table.Count);
        batch.Commit();
    }

    // A recognition may be waiting in a pump below this handler: each symbol's progress through
    // its stroke moves with the symbol's row, or the next pass would fire what was never drawn.
    for (int i = s + 1; i < table.Count; ++i) {
        table.Commands[i - 1] = std::move(table.Commands[i]);
        table.Directions[i - 1] = table.Directions[i];
        table.Lengths[i - 1] = table.Lengths[i];
        app.Progress[i - 1] = app.Progress[i];
        app.ui.List1.SetItem(i, IntToText(i - 1));
    }
    table.ClearRow(table.Count - 1);
    app.Progress[table.Count - 1] = 0;
    --table.Count;

    app.ui.List2.Delete(s);
    app.ui.List1.Delete(s);
    ClearPicture(app);
    UpdateList2Extent(app);
}

void List1KeyUp(App& app, int key) {
    if (key == kDeleteKey) app.ui.Button3.PerformClick();
}

}  // namespace quillo
