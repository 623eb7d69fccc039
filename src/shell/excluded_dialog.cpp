// The "Excluded programs" dialog's decisions and its ways in.
#include "shell/excluded_dialog.h"

#include <algorithm>

#include "commands/command_list.h"
#include "core/texts.h"
#include "input/excluded_programs.h"

namespace quillo {

namespace {

// The system may give a path without a name; the last part of the path then stands in. The result
// is empty only when that yields nothing either.
std::string NameOf(const ProgramImage& image) {
    return std::string(image.name.empty() ? FileNamePart(image.path) : image.name);
}

}  // namespace

std::vector<ProgramImage> ExcludeCandidates(App& app) {
    std::vector<ProgramImage> candidates;
    for (const TopWindow& w : app.sys.desktop.TopLevelWindows()) {
        if (w.own || w.shell) continue;
        ProgramImage image{w.path, w.name};
        const std::string name = NameOf(image);
        // A program that cannot be named could be neither shown nor matched later.
        if (name.empty()) continue;
        // Windows come from the top of the Z-order down, so the topmost window of a name supplies
        // the path. Two programs with the same file name in different folders share one line.
        const bool listed = std::any_of(candidates.begin(), candidates.end(), [&](const auto& c) {
            return SameFileName(NameOf(c), name);
        });
        if (!listed) candidates.push_back(std::move(image));
    }
    // Sorted without regard to ASCII case; names that compare equal keep their Z-order.
    std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        return FoldAsciiCase(NameOf(a)) < FoldAsciiCase(NameOf(b));
    });
    return candidates;
}

int ExcludedAddClick(App& app, const std::string& typed) {
    return AddExcludedProgram(app, typed);
}

int ExcludedChosenAddClick(App& app, const ProgramImage& chosen) {
    return AddExcludedProgram(app, NameOf(chosen));
}

int ExcludedBrowseClick(App& app, OpenDialog& dialog) {
    const std::optional<std::string> file =
        dialog.Execute(Text(TextId::ExcludedFilter, app.state.LanguageIndex));
    // No file chosen: nothing is added and no entry is to be selected.
    if (!file) return -1;
    return AddExcludedProgram(app, *file);
}

int ExcludedRemoveClick(App& app, int selected) {
    RemoveExcludedProgram(app, selected);
    // Counted after the removal. With three entries and the last removed (selected 2), two are
    // left and min(2, 1) selects 1; with the first removed, 0 stays and now means the entry that
    // followed.
    const int count = static_cast<int>(app.ExcludedPrograms.size());
    if (count == 0 || selected < 0) return -1;
    return std::min(selected, count - 1);
}

void ExcludeMenuItems(App& app) {
    const int lang = app.state.LanguageIndex;
    const std::string entry = FrontProgramEntry(app);
    PopupMenu& pm = app.ui.PM;
    if (entry.empty()) {
        pm.SetItemCaption(kTrayExcludeFront, Text(TextId::ExcludeNoFront, lang));
        pm.SetItemEnabled(kTrayExcludeFront, false);
    } else {
        pm.SetItemCaption(kTrayExcludeFront, Text(TextId::ExcludeFront, lang) + entry);
        // Enabled again explicitly, because an earlier call may have disabled the item when no
        // program was in front.
        pm.SetItemEnabled(kTrayExcludeFront, !ExcludeListHolds(app.ExcludedPrograms, entry));
    }
    pm.SetItemCaption(kTrayExcludedPrograms, Text(TextId::ExcludedMenuItem, lang));
}

void ExcludeFrontClick(App& app) {
    // The program in front is looked up anew at the click, not taken from the item's caption.
    AddExcludedProgram(app, FrontProgramEntry(app));
}

void ExcludedProgramsClick(App& app) {
    app.ui.Form.ShowExcludedPrograms();
}

}  // namespace quillo
