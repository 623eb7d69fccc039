#include "commands/assignment.h"

#include "commands/command_text.h"
#include "core/list2_extent.h"
#include "model/symbol_table.h"
#include "storage/number_syntax.h"
#include "storage/settings_keys.h"

namespace quillo {

namespace {

// The editor's text length in the edit control's units (UTF-16 code units).
int EditLength(const std::string& utf8) {
    int units = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) == 0x80) continue;  // continuation byte
        units += c >= 0xF0 ? 2 : 1;        // four-byte sequences need a surrogate pair
    }
    return units;
}

// The selected line when it belongs to a symbol, -1 otherwise.
int SelectedLine(const App& app) {
    const int i = app.ui.List2.ItemIndex();
    return i >= 0 && i < kMaxSymbols ? i : -1;
}

void CloseEditor(App& app) {
    app.ui.InlineEditor.SetText("");
    app.ui.InlineEditor.SetVisible(false);
}

// Opens the inline editor over the selected line with `prefix` and the line's text; a prefix
// stays out of the selection, so typing replaces only the line's text.
void OpenEditor(App& app, const std::string& prefix) {
    const int i = SelectedLine(app);
    if (i < 0) return;
    ListBox& list = app.ui.List2;
    Edit& editor = app.ui.InlineEditor;
    const Rect line = list.ItemRect(i);
    const std::string text = prefix + list.Item(i);
    editor.SetText(text);
    const int skip = EditLength(prefix);
    editor.Select(skip, EditLength(text) - skip);
    editor.SetBounds({0, line.top, line.Width(), line.top + kInlineEditorHeight});
    editor.SetVisible(true);
    editor.Focus();
}

}  // namespace

void AssignCommand(App& app, int i, const std::string& command, const std::string& line) {
    app.ui.List2.SetItem(i, line);
    app.table.Commands[static_cast<std::size_t>(i)] = command;
    // A symbol without a directions key (a recording ended before its first direction) is
    // not in the file: its command stays in memory, or the next symbol recorded in its row
    // would inherit it after a restart.
    if (!app.settings.KeyExists(keys::kMain, keys::DirectionsKey(i))) return;
    app.settings.WriteText(keys::kMain, keys::AssignedCommandKey(i), command);
}

void N1Click(App& app) {
    List2DblClick(app);
}

void List2DblClick(App& app) {
    const int i = SelectedLine(app);
    if (i < 0) return;
    std::optional<std::string> file = app.ui.OD.Execute(kOpenDialogFilter);
    // The dialog may have moved the current directory; the settings file is the one in ExeDir.
    app.sys.process.ChangeDirectory(app.state.ExeDir);
    if (file) AssignCommand(app, i, *file, *file);
    app.List2Tag = -1;
}

void N2Click(App& app) {
    const int i = SelectedLine(app);
    if (i < 0) return;
    const std::string text = app.ui.MSL.Text();
    if (text.empty()) return;
    app.sys.process.ChangeDirectory(app.state.ExeDir);
    AssignCommand(app, i, "*" + text, "*" + ExtractField(text, 1));
}

void N3Click(App& app) {
    OpenEditor(app, "");
}
void N4Click(App& app) {
    OpenEditor(app, "mailto:");
}
void N5Click(App& app) {
    OpenEditor(app, "http://");
}

void EKP(App& app, char key) {
    if (key == kKeyEscape) {
        CloseEditor(app);
    } else if (key == kKeyEnter) {
        const std::string text = app.ui.InlineEditor.Text();
        const int i = SelectedLine(app);
        if (!text.empty() && i >= 0) AssignCommand(app, i, text, text);
        CloseEditor(app);
        UpdateList2Extent(app);
    }
}

void List2ContextPopup(App& app, Point listPoint) {
    CloseEditor(app);
    const int line = app.ui.List2.ItemAt(listPoint);
    if (line >= 0) app.ui.List2.SetItemIndex(line);
}

void List2MouseDown(App& app) {
    if (app.ui.InlineEditor.Visible()) app.List2Tag = -1;
    CloseEditor(app);
}

void List2MouseUp(App& app, MouseKey key, Point listPoint) {
    if (key != MouseKey::Left) return;
    const int selected = app.ui.List2.ItemIndex();
    if (selected < 0 || app.ui.List2.ItemAt(listPoint) < 0) return;
    if (selected == app.List2Tag) {
        N3Click(app);
    } else {
        app.List2Tag = selected;
    }
}

void WMDropFiles(App& app, const std::vector<std::string>& files, Point listPoint) {
    if (files.size() != 1) return;
    const int line = app.ui.List2.ItemAt(listPoint);
    if (line < 0 || line >= kMaxSymbols) return;
    AssignCommand(app, line, files.front(), files.front());
}

}  // namespace quillo
