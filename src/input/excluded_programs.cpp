// The excluded programs of the session, in step with the file and the shared block.
#include "input/excluded_programs.h"

#include <algorithm>
#include <map>

#include "hookra/hook_protocol.h"

namespace quillo {

namespace {

ProgramImage ImageOf(const TopWindow& w) {
    return {w.path, w.name};
}

bool SameExcluded(const ExcludedWindows& a, const ExcludedWindows& b) {
    if (a.pids != b.pids || a.windows.size() != b.windows.size()) return false;
    for (std::size_t i = 0; i < a.windows.size(); ++i) {
        const ExcludedWindows::Window& x = a.windows[i];
        const ExcludedWindows::Window& y = b.windows[i];
        if (!(x.bounds == y.bounds) || x.listed != y.listed || x.topmost != y.topmost) return false;
    }
    return true;
}

// Hands the windows to the library when they changed since it was last given them.
void Share(App& app, ExcludedWindows excluded) {
    if (SameExcluded(excluded, app.ExcludedShared)) return;
    app.sys.hooks.SetExcluded(excluded);
    app.ExcludedShared = std::move(excluded);
}

// The program in front, when `front` is a program's window (not Quillo's, the desktop's or the
// taskbar's).
void NoteProgramInFront(App& app, const std::vector<TopWindow>& windows, WindowId front) {
    app.ProgramInFront.window = front;
    for (const TopWindow& w : windows) {
        if (w.id != front) continue;
        if (!w.own && !w.shell && !w.name.empty()) {
            app.ProgramInFront.known = true;
            app.ProgramInFront.image = ImageOf(w);
        }
        break;
    }
}

// A session whose list did not come from the file (its read at start-up failed) takes the
// file's list before changing it: the section is written whole, and entries the session never
// saw must not be lost. False when the list had to be taken anew. Still unreadable, the change
// is refused (ReadError), though the file may be readable again by the time it would be written.
bool CaughtUp(App& app) {
    if (app.ExcludedListRead) return true;
    std::vector<std::string> entries = ReadExcludeList(app.settings);
    app.settings.RefuseAfterFailedRead();
    app.ExcludedListRead = true;
    const bool same = entries == app.ExcludedPrograms;
    app.ExcludedPrograms = std::move(entries);
    RefreshExcluded(app);
    return same;
}

// The list as it must be now: written to the file, then taken by the session and the library.
void Store(App& app, std::vector<std::string> entries) {
    WriteExcludeList(app.settings, entries);
    app.ExcludedPrograms = std::move(entries);
    RefreshExcluded(app);
}

}  // namespace

ExcludedWindows ExcludedWindowsFor(const std::vector<std::string>& entries,
                                   const std::vector<TopWindow>& windows) {
    ExcludedWindows excluded;
    if (entries.empty()) return excluded;
    std::size_t lowest = 0;  // one past the lowest window of an excluded program
    std::vector<ExcludedWindows::Window> taking;
    std::map<std::uint32_t, bool> listed_pids;  // a process's windows share its answer
    for (const TopWindow& w : windows) {
        auto known = listed_pids.find(w.pid);
        if (known == listed_pids.end()) {
            known = listed_pids.emplace(w.pid, !w.own && ExcludedProgram(entries, ImageOf(w))).first;
        }
        const bool listed = known->second;
        if (listed && excluded.pids.size() < hookproto::kMaxExcludedPids &&
            std::find(excluded.pids.begin(), excluded.pids.end(), w.pid) == excluded.pids.end()) {
            excluded.pids.push_back(w.pid);
        }
        // A minimised window takes no press where it would lie; an empty one none at all.
        if (w.minimised || w.bounds.Width() <= 0 || w.bounds.bottom <= w.bounds.top) continue;
        if (taking.size() == hookproto::kMaxExcludedWindows) continue;
        taking.push_back({w.bounds, listed, w.topmost});
        if (listed) lowest = taking.size();
    }
    taking.resize(lowest);
    excluded.windows = std::move(taking);
    return excluded;
}

void LoadExcludedPrograms(App& app) {
    app.ExcludedPrograms = ReadExcludeList(app.settings);
    app.ExcludedListRead = !app.settings.LastReadFailed() && !app.settings.ReadOnlySession();
    RefreshExcluded(app);
}

void RefreshExcluded(App& app) {
    const std::vector<TopWindow> windows = app.sys.desktop.TopLevelWindows();
    NoteProgramInFront(app, windows, app.sys.desktop.Foreground());
    Share(app, ExcludedWindowsFor(app.ExcludedPrograms, windows));
}

void ExcludedRefreshTick(App& app) {
    if (!app.ExcludedPrograms.empty()) {
        RefreshExcluded(app);
        return;
    }
    const WindowId front = app.sys.desktop.Foreground();
    if (front == app.ProgramInFront.window) return;
    NoteProgramInFront(app, app.sys.desktop.TopLevelWindows(), front);
}

int AddExcludedProgram(App& app, const std::string& entry) {
    const std::string text = ExcludeEntryText(entry);
    if (text.empty()) return -1;
    CaughtUp(app);
    const std::vector<std::string>& list = app.ExcludedPrograms;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (SameFileName(list[i], text)) return static_cast<int>(i);
    }
    std::vector<std::string> entries = list;
    entries.push_back(text);
    Store(app, std::move(entries));
    return static_cast<int>(app.ExcludedPrograms.size()) - 1;
}

void RemoveExcludedProgram(App& app, int index) {
    // The list the user saw was not the file's: it shows the file's now, and nothing is removed.
    if (!CaughtUp(app)) return;
    if (index < 0 || static_cast<std::size_t>(index) >= app.ExcludedPrograms.size()) return;
    std::vector<std::string> entries = app.ExcludedPrograms;
    entries.erase(entries.begin() + index);
    Store(app, std::move(entries));
}

std::string FrontProgramEntry(const App& app) {
    if (!app.ProgramInFront.known) return {};
    const ProgramImage& image = app.ProgramInFront.image;
    return std::string(image.name.empty() ? FileNamePart(image.path) : image.name);
}

}  // namespace quillo
