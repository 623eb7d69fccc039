// The actions, one case each, read top to bottom: what each draws from the input, when it
// can happen, what it prints and does. Then the keys typed into the focused control.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/lost_release.h"
#include "program.h"
#include "shell/excluded_dialog.h"

namespace quillo::sim {

// The texts and files the actions choose from.
const char* const kScaleTexts[] = {"", "0", "1", "15", "40", "x", "-5", "99999", "2147483647"};
const char* const kMslTexts[] = {
    "",  "Copy,,keys ^c",           "COPY,,keys ^C", "Notes,,run notepad.exe",
    "x", "Блокнот,,run notepad.exe"};
const char* const kFiles[] = {"C:\\Tools\\app.exe", "C:\\Мои документы\\план.txt", "C:\\a b\\c.bat",
                              "\\\\server\\share\\x.exe"};
const char kKeys[] = {27, 8, 13, 'a', 'Z', '7', ' ', '*', ','};

// The next action: its kind (0 to 27, and 28 and 29 from the byte values 254 and 255), then that
// kind's own choices, drawn from the input in the order below (fuzz/make_action_seeds.py writes the same encoding). An action that cannot happen
// now does nothing. After it, the invariants.
void Program::NextAction() {
    FuzzedDataProvider& f = in_.fdp;
    const int n = ++in_.actions;
    const int d = depth_ - 1;
    const int kind = GrownChoice(f, 28, 2);
    const int before_refusals = store_.refusals;
    const int before_held_reads = store_.held_reads;
    const int before_restores = store_.restores;
    const int before_halfway = store_.halfway_stops;
    const std::string before_file = File();
    const int pumps_before = sys_.pump.pumps;
    bool user = true;  // the action is input to the main window
    MemoryControls& c = controls_;
    switch (kind) {
        case 0:
            user = false;
            Print(d, "#%d nothing", n);
            break;
        case 1: {
            const int b = f.ConsumeIntegralInRange(1, 7);
            Button* buttons[] = {&c.Button1, &c.Button2, &c.Button3, &c.Button4,
                                 &c.Button5, &c.Button6, &c.Button7};
            Button& button = *buttons[b - 1];
            if (b == 4) {
                // There is no Button4 on the form: the choice draws a symbol instead.
                user = false;
                PlanDrawing(n);
                break;
            }
            if (!WindowUsable() || !button.Enabled()) break;
            if ((b == 1 || b == 2) && !MayStartLoop()) break;
            if (b == 2 && Skip().second_recording && recordings_ > 0) break;
            Print(d, "#%d click Button%d \"%s\"", n, b, button.Caption().c_str());
            if (b == 6 && c.MSL.ItemIndex() >= 0) ++g_action_count.entries_deleted;
            focus_ = Focus::None;
            {
                SetFor clicking(user_click_depth_, b == 1 ? depth_ : -1);
                Do([&] { button.PerformClick(); });
            }
            break;
        }
        case 2: {
            const int which = f.ConsumeIntegralInRange(0, 4);
            CheckBox* boxes[] = {&c.CB2, &c.UseMouse, &c.CheckBox1, &c.CheckBox2, &c.CheckBox3};
            const char* names[] = {"CB2 (exact recording)", "UseMouse", "CheckBox1 (autoload)",
                                   "CheckBox2 (fading)", "CheckBox3 (trail)"};
            CheckBox& box = *boxes[which];
            if (!WindowUsable() || !box.Enabled()) break;
            if (which == 1 && !MayStartLoop()) break;
            if (which == 1) ++full_screen_inputs_;
            Print(d, "#%d click %s (now %s)", n, names[which], box.Checked() ? "off" : "on");
            Do([&] { box.PerformClick(); });
            break;
        }
        case 3: {
            const int which = f.ConsumeIntegralInRange(0, 2);
            RadioButton* radios[] = {&c.UseLeft, &c.UseMiddle, &c.UseRight};
            const char* names[] = {"UseLeft", "UseMiddle", "UseRight"};
            if (!WindowUsable() || !MayStartLoop()) break;
            Print(d, "#%d click %s", n, names[which]);
            Do([&] { radios[which]->PerformClick(); });
            break;
        }
        case 4:
        case 5: {
            // Whatever the table's length, a choice picks one of its lines.
            const int choice = f.ConsumeIntegralInRange(0, kMaxSymbols);
            if (!WindowUsable() || !List1Usable() || c.List1.Count() == 0) break;
            const int line = choice % c.List1.Count();
            if (kind == 5 && !MayStartLoop()) break;
            if (kind == 5 && Skip().second_recording && recordings_ > 0) break;
            Print(d, "#%d %s List1 line %d", n, kind == 4 ? "click" : "double-click", line);
            focus_ = Focus::List1;
            c.List1.SetItemIndex(line);
            Do([&] { c.List1.onClick(); });
            if (kind == 5) Do([&] { c.List1.onDblClick(); });
            break;
        }
        case 6: {
            const int line = f.ConsumeIntegralInRange(0, kMaxSymbols);
            if (!WindowUsable() || !c.List2.Enabled()) break;
            const Point p{10, line * MemoryListBox::kItemHeight + 5};
            Print(d, "#%d click List2 line %d", n, line);
            focus_ = Focus::List2;
            Do([&] { c.List2.onMouseDown(MouseKey::Left, p); });
            if (line < c.List2.Count()) c.List2.SetItemIndex(line);
            Do([&] { c.List2.onMouseUp(MouseKey::Left, p); });
            break;
        }
        case 7: {
            const int line = f.ConsumeIntegralInRange(0, kMaxSymbols);
            const int file = f.ConsumeIntegralInRange(0, 4);
            if (!WindowUsable() || line >= c.List2.Count()) break;
            c.OD.answer = file < 4 ? std::optional<std::string>(kFiles[file]) : std::nullopt;
            Print(d, "#%d double-click List2 line %d, open dialog: %s", n, line,
                  file < 4 ? kFiles[file] : "Cancel");
            focus_ = Focus::List2;
            c.List2.SetItemIndex(line);
            Do([&] { c.List2.onDblClick(); });
            break;
        }
        case 8: {
            const int line = f.ConsumeIntegralInRange(0, kMaxSymbols);
            const int item = f.ConsumeIntegralInRange(0, 5);
            if (!WindowUsable()) break;
            const char* items[] = {"File", "Command", "Custom", "Mail", "Link", "(none)"};
            const Point p{10, line * MemoryListBox::kItemHeight + 5};
            Print(d, "#%d right-click List2 line %d, menu: %s", n, line, items[item]);
            focus_ = Focus::List2;
            Do([&] { c.List2.onMouseDown(MouseKey::Right, p); });
            Do([&] { List2ContextPopup(app_, p); });
            if (item < 5) Do([&] { c.Act.onItemClick(item); });
            break;
        }
        case 9: {
            const int lang = f.ConsumeIntegralInRange(0, 1);
            if (!WindowUsable()) break;
            Print(d, "#%d choose Lang %s", n, lang == 0 ? "English" : "Russian");
            c.Lang.SetItemIndex(lang);
            Do([&] { c.Lang.onChange(); });
            break;
        }
        case 10: {
            const char key = kKeys[f.ConsumeIntegralInRange<std::size_t>(0, sizeof kKeys - 1)];
            const bool del = f.ConsumeBool();
            if (!WindowUsable()) break;
            if (del) {
                Print(d, "#%d key Delete", n);
                if (focus_ == Focus::List1 && List1Usable()) {
                    Do([&] { c.List1.onKeyUp(46); });
                }
                break;
            }
            PrintKey(d, n, key);
            Do([&] { PressKey(key); });
            TypeIntoFocus(key);
            break;
        }
        case 11:
        case 12:
        case 13: {
            if (!WindowUsable()) break;
            if (kind != 11 && !MayStartLoop()) break;
            const char* what[] = {"left click on the picture", "right click on the picture",
                                  "double-click on the picture"};
            Print(d, "#%d %s", n, what[kind - 11]);
            if (kind == 11) Do([&] { c.Image1.onMouseUp(MouseKey::Left); });
            if (kind == 12) Do([&] { c.Image1.onMouseUp(MouseKey::Right); });
            if (kind == 13) Do([&] { c.Image1.onDblClick(); });
            break;
        }
        case 14: {
            const char* text =
                kScaleTexts[f.ConsumeIntegralInRange<std::size_t>(0, std::size(kScaleTexts) - 1)];
            if (!WindowUsable()) break;
            Print(d, "#%d type \"%s\" into the scale box", n, text);
            focus_ = Focus::SE;
            Do([&] { c.SE.Type(text); });
            break;
        }
        case 15: {
            const int choice = f.ConsumeIntegralInRange(0, 15);
            if (!WindowUsable()) break;
            focus_ = Focus::MSL;
            if (choice < 10) {
                // Whatever the list's length, a choice picks one of its entries.
                if (c.MSL.Count() == 0) break;
                const int entry = choice % c.MSL.Count();
                Print(d, "#%d choose command-list entry %d", n, entry);
                ++g_action_count.entries_chosen;
                c.MSL.SetItemIndex(entry);
                Do([&] {
                    if (c.MSL.onChange) c.MSL.onChange();
                });
            } else {
                const char* text = kMslTexts[choice - 10];
                Print(d, "#%d type \"%s\" into the command list's field", n, text);
                c.MSL.SetText(text);
            }
            break;
        }
        case 16:
            if (!WindowUsable()) break;
            Print(d, "#%d minimise the window", n);
            Do([&] { InterceptMinimize(app_, kSysCommandMinimize); });
            break;
        case 17: {
            const int line = f.ConsumeIntegralInRange(0, kMaxSymbols);
            const int file = f.ConsumeIntegralInRange(0, 4);
            if (!form_.IsVisible() || boxes_ > 0) break;
            std::vector<std::string> files;
            if (file < 4) {
                files.push_back(kFiles[file]);
            } else {
                files = {kFiles[0], kFiles[1]};
            }
            Print(d, "#%d drop %s on List2 line %d", n, file < 4 ? kFiles[file] : "two files",
                  line);
            Do([&] { WMDropFiles(app_, files, {10, line * MemoryListBox::kItemHeight + 5}); });
            break;
        }
        case 18: {
            user = false;
            const int dx = f.ConsumeIntegral<std::int16_t>() / (f.ConsumeBool() ? 1 : 256);
            const int dy = f.ConsumeIntegral<std::int16_t>() / (f.ConsumeBool() ? 1 : 256);
            // The simulation's own look at the pointer: not a reading of the program's.
            const Point p = cursor_.position;
            cursor_.MoveTo({p.x + dx, p.y + dy});
            Print(d, "#%d cursor moves by (%d, %d) to (%d, %d)", n, dx, dy, cursor_.position.x,
                  cursor_.position.y);
            Feed(hookra::InputEvent::Move(HookPoint(cursor_.position)));
            break;
        }
        case 19: {
            user = false;
            const int which = f.ConsumeIntegralInRange(0, kRawInputs - 1);
            Print(d, "#%d %s", n, kRawInputNames[which]);
            UserInput(static_cast<RawInput>(which));
            break;
        }
        case 20: {
            user = false;
            const int front = f.ConsumeIntegralInRange(0, 3);
            const char* names[] = {"a window", "a full-screen topmost window",
                                   "a full-screen window (not topmost)", "the same window"};
            if (front == 0) desktop_.details = {{0, 0, 800, 600}, false};
            if (front == 1) desktop_.details = {{0, 0, 1024, 768}, true};
            if (front == 2) desktop_.details = {{0, 0, 1024, 768}, false};
            Print(d, "#%d timer tick, in front: %s", n, names[front]);
            const int inputs = ++full_screen_inputs_;
            const bool looks = c.UseMouse.Checked();
            Do([&] { Timer2Timer(app_); });
            const ForegroundInfo& w = desktop_.details;
            const Known found = w.topmost && w.client.Width() > 0 &&
                                        w.client == desktop_.ForegroundMonitor()
                                    ? Known::Yes
                                    : Known::No;
            // With gestures off the tick looks only while a suspension lasts: unsure, unless
            // either way comes to the same.
            model_full_screen_ = inputs != full_screen_inputs_              ? Known::Unsure
                                 : looks || model_full_screen_ == found ? found
                                                                        : Known::Unsure;
            // The tick looks for input the hooks never saw after its own pump, as it ends.
            if (InputUnseen(sys_.hooks.Sighting())) StrokeLostNow("the timer found input unseen");
            CheckDroppedHookBack(looks);
            break;
        }
        case 21: {
            user = false;
            const int click = f.ConsumeIntegralInRange(0, 3);
            if (!sys_.tray.present) break;  // no icon yet (start-up) or any more
            if (click == 0) {
                Print(d, "#%d left click on the tray icon", n);
                if (MayStartLoop()) Do([&] { WMTrayIcon(app_, kTrayLeftButtonDown); });
            } else {
                const char* items[] = {"", "Restore", "Exit", "(none)"};
                Print(d, "#%d right click on the tray icon, menu: %s", n, items[click]);
                Do([&] { WMTrayIcon(app_, kTrayRightButtonDown); });
                // Restore never asks the window to close; an Exit the user chose inside its
                // pumps (a fade-in) does.
                const int closes = form_.close_requests - exits_chosen_;
                if (click == 1 && MayStartLoop()) Do([&] { c.PM.onItemClick(kTrayRestore); });
                if (click == 1 && form_.close_requests - exits_chosen_ != closes) {
                    Fail("the tray's Restore asked the window to close");
                }
                if (click == 2) {
                    ++exits_chosen_;
                    Do([&] { c.PM.onItemClick(kTrayExit); });
                }
            }
            break;
        }
        case 22: {
            user = false;
            const int ms = f.ConsumeIntegralInRange(0, 3000);
            Print(d, "#%d %d ms pass", n, ms);
            clock_.now += static_cast<std::uint32_t>(ms);  // the program's clock
            break;
        }
        case 23: {
            user = false;
            const int fault = GrownChoice(f, 6, 2);
            if (!started_) ++disk_faults_in_start_;
            switch (fault) {
                case 5:
                    Print(d, "#%d disk: the next write stops half-way (old text in .bak, new in .tmp)",
                          n);
                    store_.halfway_next = true;
                    break;
                case 0:
                    Print(d, "#%d disk: the next write is refused", n);
                    store_.refuse_next = true;
                    break;
                case 1:
                    store_.read_only = !store_.read_only;
                    Print(d, "#%d disk: gesture.ini becomes %s", n,
                          store_.read_only ? "read-only" : "writable");
                    break;
                case 2:
                    if (Skip().unreadable_file) break;
                    store_.unreadable = !store_.unreadable;
                    Print(d, "#%d disk: gesture.ini becomes %s", n,
                          store_.unreadable ? "unreadable" : "readable");
                    break;
                case 3:
                    Print(d, "#%d disk: the next write is cut short before the rename", n);
                    store_.cut_next = true;
                    break;
                case 6: {
                    // A scanner or a sync client opens the file for a moment: the next reads
                    // find it held, and it is free again before the program's patience ends.
                    store_.held_reads = f.ConsumeIntegralInRange(1, 5);
                    Print(d, "#%d disk: gesture.ini is held for the next %d reads", n,
                          store_.held_reads);
                    break;
                }
                case 7:
                    // Held for long: through the next action, whatever it waits.
                    if (store_.held) break;
                    store_.held = true;
                    hold_ends_after_ = n + 1;
                    Print(d, "#%d disk: gesture.ini is held until after the next action", n);
                    break;
                default: {
                    const int how = GrownChoice(f, 3, 2);
                    const char* hows[] = {"held for a moment", "held throughout start-up",
                                          "unreadable",
                                          "taken by another program just after its first read",
                                          "held for nearly two seconds"};
                    constexpr StartFault faults[] = {
                        StartFault::HeldForAMoment, StartFault::HeldThroughout,
                        StartFault::Unreadable, StartFault::HeldAfterTheFirstLook,
                        StartFault::HeldNearlyTwoSeconds};
                    if (how == 2 && Skip().unreadable_file) break;
                    Print(d, "#%d disk: at the next start, gesture.ini is %s", n, hows[how]);
                    store_.next_start = faults[how];
                    break;
                }
            }
            break;
        }
        case 24:
            user = false;
            Print(d, "#%d the system asks the window to close", n);
            CloseRequest();
            break;
        case 25:
            user = false;
            Print(d, "#%d the taskbar is created again", n);
            Do([&] { WMTaskbarCreated(app_); });
            break;
        case 26: {
            // A right drag on List2 ends on another line: the press and the release.
            const int from = f.ConsumeIntegralInRange(0, kMaxSymbols);
            const int to = f.ConsumeIntegralInRange(0, kMaxSymbols);
            if (!WindowUsable()) break;
            Print(d, "#%d right drag on List2 from line %d to line %d", n, from, to);
            Do([&] { c.List2.onMouseDown(MouseKey::Right, {10, from * 13 + 5}); });
            Do([&] { c.List2.onMouseUp(MouseKey::Right, {10, to * 13 + 5}); });
            break;
        }
        case 28:
            user = false;
            ExcludedAction(n);
            break;
        case 29:
            user = false;
            DesktopAction(n);
            break;
        default: {
            user = false;
            if (scripts_.empty()) {
                Print(d, "#%d nothing", n);
                break;
            }
            // The script engine ends the command it runs, one of its statements failing or
            // none (a choice past its last statement).
            const auto fail_at = f.ConsumeIntegralInRange<std::size_t>(0, 4);
            const bool with_reason = f.ConsumeBool();
            Print(d, "#%d the script engine ends \"%s\"; statement %zu fails%s", n,
                  scripts_.front().name.c_str(), fail_at,
                  fail_at == 0  ? " (none)"
                  : with_reason ? ", saying why"
                                : "");
            FinishScript(fail_at, with_reason);
            break;
        }
    }
    (void)user;
    if (before_held_reads > 0 && store_.held_reads == 0) ++g_action_count.session_holds_waited;
    if (store_.held && store_.refusals != before_refusals) ++g_action_count.session_holds_refused;
    if (hold_ends_after_ != 0 && n >= hold_ends_after_) {
        store_.held = false;
        hold_ends_after_ = 0;
    }
    Check("after action #%d", n);
    // A write refused during this action alone left the file as it was before the action.
    // Not when the action pumped: a nested action, a hook report or the loops' ending once
    // the input ran out may have written since.
    if (store_.refusals != before_refusals && sys_.pump.pumps == pumps_before && !store_.cut) {
        if (store_.halfway_stops != before_halfway) {
            // Stopped half-way: the old text waits under the backup name (until a read puts the
            // newer leftover back in the file's place).
            const auto& files = store_.files;
            const auto bak = files.find("gesture.ini.bak");
            if (files.count("gesture.ini") == 0 && !before_file.empty() &&
                (bak == files.end() || bak->second != before_file)) {
                Fail("a replace stopped half-way lost the old text");
            }
        } else if (File() != before_file && store_.restores == before_restores) {
            // (A read that found the file missing may have put a half-way replace's text back
            // in its place first: that is the file as it now reads, not the refused write.)
            Fail("a refused write changed gesture.ini; it held:\n%s", before_file.c_str());
        }
    }
}

void Program::PrintKey(int d, int n, char key) {
    if (key == 27) {
        Print(d, "#%d key Esc", n);
    } else if (key == 8) {
        Print(d, "#%d key Backspace", n);
    } else if (key == 13) {
        Print(d, "#%d key Enter", n);
    } else {
        Print(d, "#%d key '%c'", n, key);
    }
}

// An edit field's text after a typed character: Backspace takes the last one back.
std::string Program::Edited(std::string text, char key) {
    if (key != 8) {
        text += key;
    } else if (!text.empty()) {
        text.pop_back();
    }
    return text;
}

// The focused control takes the character after the form's key preview.
void Program::TypeIntoFocus(char key) {
    MemoryControls& c = controls_;
    if (c.InlineEditor.visible) {
        if (key == 27 || key == 13) {
            Do([&] { c.InlineEditor.onKeyPress(key); });
        } else {
            c.InlineEditor.text = Edited(c.InlineEditor.text, key);
        }
        return;
    }
    if (key == 27 || key == 13) return;
    if (focus_ == Focus::MSL) c.MSL.SetText(Edited(c.MSL.Text(), key));
    if (focus_ == Focus::SE) {
        const std::string t = Edited(c.SE.Text(), key);
        Do([&] { c.SE.Type(t); });
    }
}

}  // namespace quillo::sim
