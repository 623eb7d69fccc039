// The simulated desktop: its top-level windows and their programs, its monitors and their
// scales; the user's ways to change the list of excluded programs, and the model that says, on
// its own, which programs the list names and so whose windows keep the gesture button.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "program.h"
#include "input/excluded_programs.h"
#include "input/excluded_range.h"
#include "shell/excluded_dialog.h"
#include "storage/exclude_list.h"
#include "storage/settings_keys.h"

namespace quillo::sim {

namespace {

// The programs on the desktop, from the top down as the run begins; the pinned one is topmost
// and comes and goes. Cad's path cannot be read (a protected process): it is known by name.
constexpr WindowId kPinned = 204;
TopWindow Window(WindowId id, std::uint32_t pid, Rect r, const char* path, const char* name) {
    TopWindow w;
    w.id = id;
    w.pid = pid;
    w.bounds = r;
    w.path = path;
    w.name = name;
    return w;
}

// What the user types into the dialog's edit box.
const char* const kTyped[] = {
    "viewer.exe", "VIEWER.EXE", "C:\\Tools\\Viewer\\viewer.exe", " c:\\tools\\viewer\\VIEWER.exe ",
    "cad.exe",    "C:\\Program Files\\Cad\\cad.exe", "\"notes.exe\"", "pinned.exe", "", "other.exe",
    "\xD0\x91\xD0\xBB\xD0\xBE\xD0\xBA\xD0\xBD\xD0\xBE\xD1\x82.exe",   // "Блокнот.exe"
    "\xD0\x91\xD0\x9B\xD0\x9E\xD0\x9A\xD0\x9D\xD0\x9E\xD0\xA2.EXE",   // "БЛОКНОТ.EXE"
    // The same name without its extension: it ends in a letter of two bytes.
    "\xD0\x91\xD0\xBB\xD0\xBE\xD0\xBA\xD0\xBD\xD0\xBE\xD1\x82",         // "Блокнот"
    "\xD0\x91\xD0\x9B\xD0\x9E\xD0\x9A\xD0\x9D\xD0\x9E\xD0\xA2"};       // "БЛОКНОТ"

// Letters in either case, as Windows compares file names: ASCII; the Latin-1 capitals À..Þ
// but × (C3 80..9E but 97, small C3 A0..BE); the Russian capitals in UTF-8 (А..П are
// D0 90..9F, their small letters D0 B0..BF; Р..Я are D0 A0..AF, small D1 80..8F) and Ѐ..Џ,
// Ё among them (D0 80..8F, small D1 90..9F).
std::string Folded(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        const auto next = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0;
        if (c == 0xC3 && next >= 0x80 && next <= 0x9E && next != 0x97) {
            out += "\xC3";
            out += static_cast<char>(next + 0x20);
        } else if (c == 0xD0 && next >= 0x90 && next <= 0x9F) {
            out += "\xD0";
            out += static_cast<char>(next + 0x20);
        } else if (c == 0xD0 && next >= 0xA0 && next <= 0xAF) {
            out += "\xD1";
            out += static_cast<char>(next - 0x20);
        } else if (c == 0xD0 && next >= 0x80 && next <= 0x8F) {
            out += "\xD1";
            out += static_cast<char>(next + 0x10);
        } else {
            out += static_cast<char>(c < 0x80 ? std::tolower(c) : c);
            continue;
        }
        ++i;
    }
    return out;
}

// A list for a message: "a, b, c".
template <typename T>
std::string Joined(const std::vector<T>& list) {
    std::string all;
    for (const T& e : list) {
        if (!all.empty()) all += ", ";
        if constexpr (std::is_same_v<T, std::string>) {
            all += e;
        } else {
            all += std::to_string(e);
        }
    }
    return all;
}

// An entry as the user meant it: without blanks at the ends and the quotes around it.
std::string Meant(std::string s) {
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    while (!s.empty() && s.back() == ' ') s.pop_back();
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}

}  // namespace

void Program::SetUpDesktop() {
    desktop_.windows = {
        // Process ids as Windows hands them out (multiples of 4, some past 65535); one window
        // reaching onto a monitor above and left of the primary.
        Window(201, 4412, {-600, -200, 520, 390}, "C:\\Apps\\notes.exe", "notes.exe"),
        Window(202, 70212, {200, 150, 700, 600}, "C:\\Tools\\Viewer\\viewer.exe", "viewer.exe"),
        Window(203, 132452, {400, 300, 1024, 768}, "", "cad.exe"),
    };
}

// The model: an entry with a backslash names a full path, one without a file name; letters in
// either case. A program whose path cannot be read is named by its file name only.
bool Program::ModelLists(const TopWindow& w) const {
    // The user's list; once a read or write was refused, the session may hold less than the
    // file (as for the other lists), and its own list is the one in force.
    const std::vector<std::string>& list = file_faults() ? app_.ExcludedPrograms : model_exclude_;
    for (const std::string& e : list) {
        const bool path = e.find('\\') != std::string::npos;
        const std::string& what = path ? w.path : w.name;
        if (!what.empty() && Folded(e) == Folded(what)) return true;
    }
    return false;
}

// The window the pointer is over, by the desktop's own order: the topmost windows first, then
// the rest from the top down; null over none.
const TopWindow* Program::WindowAt(Point p) const {
    for (const TopWindow& w : desktop_.windows) {
        if (w.bounds.Contains(p) && !w.minimised) return &w;
    }
    return nullptr;
}

// Whether the library's view of the windows can be exact now: the program has looked since the
// desktop last changed, or only one window was brought to the front since (the library reads
// the window in front at the press itself).
bool Program::ExcludedViewCurrent() const {
    return desktop_changes_ == 0 || (desktop_changes_ == 1 && last_change_raised_);
}

void Program::WindowsLooked() {
    desktop_changes_ = 0;
    NoteFrontSeen();
}

// The program in front, by the model's desktop, as the program saw it when it looked.
void Program::NoteFrontSeen() {
    for (const TopWindow& w : desktop_.windows) {
        if (w.id == desktop_.foreground && !w.name.empty()) front_seen_ = w.name;
    }
}

// The front window as the library reads it at a press.
hookra::FrontWindow Program::FrontForLibrary() const {
    hookra::FrontWindow front;
    for (const TopWindow& w : desktop_.windows) {
        if (w.id != desktop_.foreground) continue;
        front = {true, w.pid, w.bounds.left, w.bounds.top, w.bounds.right, w.bounds.bottom};
    }
    return front;
}

// Whether the library takes a press of the gesture button at `pt` for an excluded program's:
// through the range's bytes, as the program writes them and the library reads them, with the
// window in front as the library reads it at the press.
bool Program::LibraryExcludes(hookra::Point pt) const {
    return hookra::ExcludedAt(LibraryExcludedRange(), pt, FrontForLibrary());
}

hookproto::ExcludedState Program::LibraryExcludedRange() const {
    unsigned char range[hookproto::kExcludedRangeBytes];
    hookproto::EncodeExcluded(ExcludedStateOf(sys_.hooks.excluded), range);
    return hookproto::ReadExcludedRange(range);
}

// The list that the settings file's section Exclude holds, read the way the user wrote it:
// the entries under the keys 1 to Num, each number spelt plainly (no sign, no leading zero), in
// their numbers' order, leaving out empty ones and a name listed before.
std::vector<std::string> Program::ModelExcludeList(const std::string& file) {
    if (!exclude_read_from_.empty() && file == exclude_read_from_) return exclude_read_;
    MemoryApp fresh;
    fresh.File() = file;
    SettingsFile& s = fresh.settings;
    const std::int64_t count = s.ReadNumber(keys::kExclude, keys::kExcludeCount, 0);
    std::map<std::uint64_t, std::string> numbered;
    for (const std::string& key : s.Keys(keys::kExclude)) {
        std::uint64_t k = 0;
        const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), k);
        if (error != std::errc() || end != key.data() + key.size() || std::to_string(k) != key ||
            k < 1 || k > static_cast<std::uint64_t>(std::max<std::int64_t>(count, 0))) {
            continue;
        }
        numbered.emplace(k, key);
    }
    std::vector<std::string> list;
    for (const auto& entry : numbered) {
        std::string text = s.ReadText(keys::kExclude, entry.second, "");
        const bool listed = std::any_of(list.begin(), list.end(), [&](const std::string& e) {
            return Folded(e) == Folded(text);
        });
        if (!text.empty() && !listed) list.push_back(std::move(text));
    }
    exclude_read_from_ = file;
    exclude_read_ = list;
    return list;
}

// The list as a session that read the file at its start holds it: taken once, when start-up is
// over or when the user changes the list before that (the file then holds what start-up found).
// The running programs the dialog offers, by the model's desktop: each program with a window
// (minimised or not) once, by its file name in either case, the first in the order kept; sorted
// by name, letters in either case together.
std::vector<std::string> Program::ModelCandidates() const {
    std::vector<std::string> names;
    for (const TopWindow& w : desktop_.windows) {
        if (w.own || w.shell) continue;
        std::string name = w.name;
        if (name.empty()) {
            const std::size_t slash = w.path.find_last_of("\\/");
            name = slash == std::string::npos ? w.path : w.path.substr(slash + 1);
        }
        if (name.empty()) continue;
        const bool seen = std::any_of(names.begin(), names.end(), [&](const std::string& e) {
            return Folded(e) == Folded(name);
        });
        if (!seen) names.push_back(name);
    }
    const auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        return lower(a) < lower(b);
    });
    return names;
}

void Program::ModelExcludedAtStart() {
    if (start_list_taken_) return;
    start_list_taken_ = true;
    if (model_read_only_) return;
    model_exclude_ = ModelExcludeList(File());
}

// Kind 28: the dialog's Add (typed) and Remove, the tray's one-click item, the dialog opened from
// the main window's button with the user's next steps inside it.
void Program::ExcludedAction(int n) {
    FuzzedDataProvider& f = in_.fdp;
    const int d = depth_ - 1;
    // 4: "Add" with a program chosen among the running ones; 5: "Browse...".
    const int what = GrownChoice(f, 4, 2);
    if (!drawing_.empty()) return;
    if (!started_) {
        // While start-up still reads the file (an error box of its own is up), the dialog is in
        // reach from the tray icon once it is there; a list read later must not lose the change.
        if (!sys_.tray.present || what == 1 || what == 3) return;
        ModelExcludedAtStart();
    }
    const int refusals = store_.refusals;
    const int reads = store_.reads;
    const int halfway = store_.halfway_stops;
    std::vector<std::string> expected = model_exclude_;
    if (what == 0 || what == 1 || what == 4 || what == 5) {
        std::string entry;
        if (what == 4) {
            // The dialog's list of running programs, against the model's desktop.
            const std::vector<std::string> offered = ModelCandidates();
            std::vector<std::string> shown;
            const std::vector<ProgramImage> candidates = ExcludeCandidates(app_);
            for (const ProgramImage& c : candidates) {
                shown.push_back(c.name.empty() ? std::string(FileNamePart(c.path)) : c.name);
            }
            if (shown != offered) {
                Fail("the dialog offers the programs [%s]; running are [%s]",
                     Joined(shown).c_str(), Joined(offered).c_str());
            }
            if (candidates.empty() || shown != offered) return;
            const auto pick = f.ConsumeIntegralInRange<std::size_t>(0, candidates.size() - 1);
            entry = offered[pick];
            Print(d, "#%d excluded programs: Add \"%s\" chosen among the running programs", n,
                  entry.c_str());
            Do([&] { ExcludedChosenAddClick(app_, candidates[pick]); });
        } else if (what == 5) {
            MemoryOpenDialog dialog;
            if (f.ConsumeBool()) dialog.answer = "C:\\Program Files\\Cad\\cad.exe";
            Print(d, "#%d excluded programs: Browse..., %s", n,
                  dialog.answer ? "cad.exe chosen" : "cancelled");
            Do([&] { ExcludedBrowseClick(app_, dialog); });
            if (!dialog.answer) return;
            entry = *dialog.answer;
        } else if (what == 0) {
            entry = kTyped[f.ConsumeIntegralInRange<std::size_t>(0, std::size(kTyped) - 1)];
            Print(d, "#%d excluded programs: Add \"%s\"", n, entry.c_str());
            Do([&] { ExcludedAddClick(app_, entry); });
        } else {
            if (!sys_.tray.present) return;
            Do([&] { WMTrayIcon(app_, kTrayRightButtonDown); });
            MemoryPopupMenu& pm = controls_.PM;
            const auto item = static_cast<std::size_t>(kTrayExcludeFront);
            if (item < pm.enabled.size() && !pm.enabled[item]) {
                // With nothing excluded, a program seen in front can always be excluded.
                if (!front_seen_.empty() && expected.empty() && !file_faults()) {
                    Fail("the tray's item to exclude the program in front is disabled while %s "
                         "is in front and nothing is excluded",
                         front_seen_.c_str());
                }
                return;
            }
            entry = front_seen_;
            Print(d, "#%d right click on the tray icon, menu: \"%s\"", n,
                  item < pm.captions.size() ? pm.captions[item].c_str() : "");
            Do([&] { pm.onItemClick(kTrayExcludeFront); });
        }
        entry = Meant(entry);
        const bool held = std::any_of(expected.begin(), expected.end(), [&](const std::string& e) {
            return Folded(e) == Folded(entry);
        });
        if (!entry.empty() && !held) expected.push_back(entry);
    } else if (what == 2) {
        const int index = f.ConsumeIntegralInRange(0, 3);
        Print(d, "#%d excluded programs: Remove entry %d", n, index);
        // An entry picked from a list that is not the file's (start-up could not read it)
        // removes nothing: the dialog shows the file's list instead.
        const bool picked_from_the_file = app_.ExcludedPrograms == expected;
        Do([&] { ExcludedRemoveClick(app_, index); });
        if (picked_from_the_file && index < static_cast<int>(expected.size())) {
            expected.erase(expected.begin() + index);
        }
    } else {
        const bool from_tray = f.ConsumeBool();
        if (!MayStartLoop()) return;
        if (from_tray) {
            if (!sys_.tray.present) return;
            Print(d, "#%d right click on the tray icon, menu: \"Excluded programs...\"", n);
            Do([&] { WMTrayIcon(app_, kTrayRightButtonDown); });
            Do([&] { controls_.PM.onItemClick(kTrayExcludedPrograms); });
        } else {
            if (!WindowUsable() || !controls_.Button8.Enabled()) return;
            Print(d, "#%d click Button8 \"%s\"", n, controls_.Button8.Caption().c_str());
            Do([&] { controls_.Button8.PerformClick(); });
        }
        return;
    }
    // The file takes the change first: refused, the list stays as it was. A change whose last
    // look at the file found it held was refused too, also when the hold was only for a moment
    // (met again within a second of a hold given up on, it is not waited out).
    if (store_.halfway_stops != halfway && expected != model_exclude_) {
        exclude_halfway_ = expected;
    }
    const bool last_look_held = store_.reads != reads && store_.last_read_held;
    if (store_.refusals == refusals && !last_look_held && !model_read_only_) {
        // Only a change writes the section whole; one that changes nothing (an entry listed
        // already, a removal past the end) leaves a stopped replace's list in the file.
        if (expected != model_exclude_) exclude_halfway_.reset();
        model_exclude_ = std::move(expected);
    }
    ++g_action_count.exclusion_changes;
}

// Kind 29: the desktop changes (a window brought to the front or minimised, the pinned window
// comes or goes, a second monitor is plugged in or out, a monitor's scale changes), the program's
// timer looks at the windows again, the pointer goes to the other monitor, or the user draws a
// symbol slowly, after a long scribble or while the window thread is busy.
void Program::DesktopAction(int n) {
    const int d = depth_ - 1;
    FuzzedDataProvider& f = in_.fdp;
    // The choices grew twice: 254 and 255 first, then 253 (a program started again).
    const auto b = f.ConsumeIntegral<std::uint8_t>();
    const int what = b == 253 ? 12 : b >= 254 ? 10 + (b - 254) : b % 10;
    MemoryScreen& screen = sys_.screen;
    constexpr std::uint32_t kScales[] = {96, 120, 144, 168, 192};
    std::vector<TopWindow>& windows = desktop_.windows;
    if (what <= 2) {
        const WindowId id = 201 + what;
        auto it = std::find_if(windows.begin(), windows.end(),
                               [&](const TopWindow& w) { return w.id == id; });
        TopWindow raised = *it;
        windows.erase(it);
        auto below_topmost = std::find_if(windows.begin(), windows.end(),
                                          [](const TopWindow& w) { return !w.topmost; });
        Print(d, "#%d %s comes to the front%s", n, raised.name.c_str(),
              raised.minimised ? " from the taskbar" : "");
        raised.minimised = false;
        windows.insert(below_topmost, raised);
        desktop_.foreground = id;
        ++desktop_changes_;
        last_change_raised_ = desktop_changes_ == 1;
    } else if (what == 3) {
        auto pinned = std::find_if(windows.begin(), windows.end(),
                                   [](const TopWindow& w) { return w.id == kPinned; });
        if (pinned != windows.end()) {
            windows.erase(pinned);
            Print(d, "#%d the pinned window goes", n);
        } else {
            TopWindow w = Window(kPinned, 2052, {500, 370, 530, 400}, "C:\\Pin\\pinned.exe",
                                 "pinned.exe");
            w.topmost = true;
            windows.insert(windows.begin(), w);
            Print(d, "#%d a pinned (topmost) window comes up under the middle of the screen", n);
        }
        ++desktop_changes_;
        last_change_raised_ = false;
    } else if (what == 4) {
        Print(d, "#%d the excluded programs' timer", n);
        Do([&] { ExcludedRefreshTick(app_); });
        // The timer notes the program in front whenever it changed, whatever the list holds.
        NoteFrontSeen();
    } else if (what == 5) {
        // Above the primary, or left of it: at negative coordinates either way.
        const Rect places[] = {{-448, -1080, 1472, 0}, {-1920, -312, 0, 768}};
        const int place = f.ConsumeIntegralInRange(0, 1);
        const std::uint32_t dpi = kScales[f.ConsumeIntegralInRange(0, 4)];
        if (screen.second_dpi != 0) {
            screen.second_dpi = 0;
            Print(d, "#%d the second monitor is unplugged", n);
            cursor_.MoveTo(cursor_.position);  // the pointer comes back to the primary
            Feed(hookra::InputEvent::Move(HookPoint(cursor_.position)));
        } else {
            screen.second = places[place];
            screen.second_dpi = dpi;
            Print(d, "#%d a second monitor %s the primary, at %u dpi", n,
                  place == 0 ? "above" : "left of", dpi);
        }
    } else if (what == 6) {
        screen.dpi = kScales[f.ConsumeIntegralInRange(0, 4)];
        Print(d, "#%d the primary monitor's scale changes to %u dpi", n, screen.dpi);
    } else if (what == 7) {
        if (screen.second_dpi == 0 || !drawing_.empty()) return;
        const Rect& m = screen.second;
        cursor_.MoveTo({m.left + m.Width() / 3, m.top + (m.bottom - m.top) / 3});
        Print(d, "#%d the pointer goes to the second monitor, (%d, %d)", n, cursor_.position.x,
              cursor_.position.y);
        Feed(hookra::InputEvent::Move(HookPoint(cursor_.position)));
    } else if (what == 8) {
        if (!drawing_.empty()) return;
        PlanDrawing(n, 12);
    } else if (what == 9) {
        if (!drawing_.empty()) return;
        // Two such strokes a run are enough to reach the thinning; more only slow the run.
        PlanDrawing(n, 1, long_strokes_++ < 2 ? 1500 : 0);
    } else if (what == 10) {
        // A window minimised: it goes to the bottom of the order and takes no press where it
        // lay; the window in front hands the activation to the next one.
        const WindowId id = f.ConsumeBool() ? kPinned : 201 + f.ConsumeIntegralInRange(0, 2);
        auto it = std::find_if(windows.begin(), windows.end(),
                               [&](const TopWindow& w) { return w.id == id && !w.minimised; });
        if (it == windows.end()) return;
        TopWindow lowered = *it;
        windows.erase(it);
        lowered.minimised = true;
        windows.push_back(lowered);
        Print(d, "#%d %s is minimised", n, lowered.name.c_str());
        if (ModelLists(lowered)) ++g_action_count.excluded_minimised;
        if (desktop_.foreground == id) {
            desktop_.foreground = MemoryDesktop::kDesktop;
            for (const TopWindow& w : windows) {
                if (w.minimised) continue;
                desktop_.foreground = w.id;
                break;
            }
        }
        ++desktop_changes_;
        last_change_raised_ = false;
    } else if (what == 12) {
        // A program closed and started again: a new process, its window where the old one was
        // and in the same place of the order.
        const WindowId id = 201 + f.ConsumeIntegralInRange(0, 2);
        auto it = std::find_if(windows.begin(), windows.end(),
                               [&](const TopWindow& w) { return w.id == id; });
        it->pid += 100000;
        Print(d, "#%d %s is started again, process %u", n, it->name.c_str(), it->pid);
        if (ModelLists(*it)) ++g_action_count.excluded_restarted;
        ++desktop_changes_;
        last_change_raised_ = false;
    } else {
        if (!drawing_.empty()) return;
        // A slow hand while the window thread is busy from the press to the release: the
        // pointer's path runs over, and the first pass reads only the newest moves it keeps.
        if (busy_strokes_++ < 2) {
            Print(d, "#%d the window thread is busy while the user draws", n);
            PlanDrawing(n, 700, 0, true);
        } else {
            PlanDrawing(n, 12);
        }
    }
}

// The list in the session and in the file is the model's; the library's view names the
// processes of exactly the listed programs with windows, once the program has looked.
void Program::CheckExcluded(const char* place) {
    // (A read refused on the way may have left the session holding less than the file, as for
    // the other lists: then only the library's view is checked.)
    if (!started_) return;
    if (!file_faults() && app_.ExcludedPrograms != model_exclude_) {
        Fail("%s: the session excludes [%s], the user left [%s]", place,
             Joined(app_.ExcludedPrograms).c_str(), Joined(model_exclude_).c_str());
    }
    // The file holds it also after refusals: a refused change leaves it as it was, and a
    // session that could not read it takes the file's list before changing it. (Not while a
    // replace stopped half-way has left the text beside the file; once put back, that text may
    // hold the change the stopped replace was told to have failed.)
    if (!model_read_only_ && store_.files.count("gesture.ini") != 0 &&
        store_.files.count("gesture.ini.bak") == 0 && store_.files.count("gesture.ini.tmp") == 0) {
        const std::vector<std::string> in_file = ModelExcludeList(File());
        if (in_file != model_exclude_ && in_file != exclude_halfway_) {
            Fail("%s: section Exclude of gesture.ini holds [%s], not the list the user left "
                 "[%s]%s",
                 place, Joined(in_file).c_str(), Joined(model_exclude_).c_str(),
                 exclude_halfway_ ? " (nor that of a replace stopped half-way)" : "");
        }
    }
    if (desktop_changes_ != 0) return;
    std::vector<std::uint32_t> listed;
    for (const TopWindow& w : desktop_.windows) {
        if (ModelLists(w) && std::find(listed.begin(), listed.end(), w.pid) == listed.end())
            listed.push_back(w.pid);
    }
    std::vector<std::uint32_t> shared = sys_.hooks.excluded.pids;
    std::sort(listed.begin(), listed.end());
    std::sort(shared.begin(), shared.end());
    if (listed != shared) {
        Fail("%s: the hook library excludes the processes [%s]; the listed programs' windows "
             "belong to [%s]",
             place, Joined(shared).c_str(), Joined(listed).c_str());
    }
    CheckExcludedPlaces(place);
}

// A press anywhere on the desktop is the excluded program's for the library exactly where the
// window under it belongs to a listed program. Tried at the middle and the corners of every
// window the desktop shows and every window the library was given (where one was closed or
// moved away, the library must have let it go).
void Program::CheckExcludedPlaces(const char* place) {
    if (sys_.hooks.excluded.windows.empty() && model_exclude_.empty() &&
        app_.ExcludedPrograms.empty()) {
        return;
    }
    std::vector<Rect> rects;
    for (const TopWindow& w : desktop_.windows) {
        if (!w.minimised) rects.push_back(w.bounds);
    }
    for (const ExcludedWindows::Window& w : sys_.hooks.excluded.windows) rects.push_back(w.bounds);
    const hookproto::ExcludedState range = LibraryExcludedRange();
    const hookra::FrontWindow front = FrontForLibrary();
    for (const Rect& r : rects) {
        if (r.right <= r.left || r.bottom <= r.top) continue;
        const Point points[] = {{(r.left + r.right) / 2, (r.top + r.bottom) / 2},
                                {r.left, r.top},
                                {r.right - 1, r.top},
                                {r.left, r.bottom - 1},
                                {r.right - 1, r.bottom - 1}};
        for (const Point& p : points) {
            const TopWindow* under = WindowAt(p);
            const bool listed = under != nullptr && ModelLists(*under);
            if (hookra::ExcludedAt(range, HookPoint(p), front) != listed) {
                Fail("%s: a press at (%d, %d) is %s for the hook library, but the window there "
                     "is %s", place, p.x, p.y, listed ? "the gesture's" : "an excluded program's",
                     under == nullptr ? "nobody's" : under->name.c_str());
            }
        }
    }
}

}  // namespace quillo::sim
