// The program under test: the real App on the simulated platform, from start-up until its
// process ends, driven by the action stream. Its members are defined by job in program.cpp (the
// run, the pumps, the boxes) and in the files named at each group below.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "action_stream.h"
#include "core/dispatch.h"
#include "core/texts.h"
#include "hook_side.h"
#include "sim_engine.h"
#include "shell/main_form.h"
#include "sim_platform.h"
#include "support.h"
#include "testing/memory_app.h"

namespace quillo::sim {

// ---------------------------------------------------------------------------------------------
// One run of the program, from start-up until its process ends.

class Program {
public:
    Program(Input& input, std::map<std::string, std::string> files, StartFault fault);

    // Start-up as the window layer runs it, then the main loop until the input runs out; ends
    // with the process (ProcessEnded), or returns when the input is used up.
    void Run();

    SimStore& store() { return store_; }
    // A refused write leaves the program ahead of the file; an unreadable file reloads empty.
    bool file_faults() const {
        return store_.refusals > 0 || store_.unreadable || model_read_only_;
    }
    void SetPumpLimit(int limit) { pump_limit_ = limit; }
    void ExpectAfterStart(std::unique_ptr<SymbolTable> table) {
        expected_after_start_ = std::move(table);
    }
    std::unique_ptr<SymbolTable> SavedTable() {
        if (!verified_table_ || file_faults() || File() != verified_file_) return nullptr;
        return std::move(verified_table_);
    }

    // What the simulated platform hands on (sim_platform.cpp), defined with the part of the
    // simulation it belongs to.
    // A message box: its own loop takes the messages that may arrive while it is open, then
    // the user answers it.
    bool ModalBox(const char* what, const std::string& text);
    void CloseRequest();
    void DeleteQuestion(bool ok);
    void CursorRead(Point cursor);                                // recognition_model.cpp
    void Launched(const std::string& command);                    // recognition_model.cpp
    bool HandToEngine(const std::string& command, int language);  // script_side.cpp
    void ScriptErrorShown();                                      // script_side.cpp
    void Replayed(MouseButton button, Point at);                  // hook_side.cpp
    void WindowsLooked();                                         // desktop.cpp
    bool ApplicationHolds(MouseButton button) const {
        return app_held_[button == MouseButton::Left ? 0 : button == MouseButton::Middle ? 1 : 2];
    }

    // The invariants (invariants.cpp): Check after every step; Fail aborts with the state.
    void Check(const char* where, ...) __attribute__((format(printf, 2, 3)));

    [[noreturn]] void Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    // ------------------------------------------------------------------------------------------
    // The pump and the loops (program.cpp).

    void ArmPump();
    void OnPump();
    void EndLoops();

    bool WindowUsable() const { return form_.IsVisible() && boxes_ == 0; }
    bool MayStartLoop() const { return depth_ < kMaxDepth; }
    bool List1Usable() const {
        return controls_.List1.Enabled() && !(Skip().list1_during_recording && RecordingRunsNow());
    }
    // A recording runs from the click of Record that shows "Recording..." until the user ends it
    // (Esc, or a Backspace that finds nothing to take back and offers to delete the symbol).
    bool RecordingShown() const {
        const std::string caption = controls_.Button2.Caption();
        return caption == Text(TextId::RecordingCaption, 0) ||
               caption == Text(TextId::RecordingCaption, 1);
    }
    // Button1 reads the text `id` in one of the two languages.
    bool Button1Reads(TextId id) const {
        const std::string caption = controls_.Button1.Caption();
        return caption == Text(id, 0) || caption == Text(id, 1);
    }
    bool RecordingRunsNow() const {
        return recordings_ > 0 && RecordingShown() && !recording_ended_;
    }
    void PressKey(char key);

    // Every handler the simulation runs is a frame of its own: cursor readings inside it are
    // not a recognition's, unless it clicks Button1 to start one.
    template <typename Fn>
    void Do(Fn&& fn) {
        Frame frame(*this, Loop::Other);
        Dispatch(dialogs_, std::forward<Fn>(fn));
    }

    std::string File() {
        auto it = store_.files.find("gesture.ini");
        return it == store_.files.end() ? std::string() : it->second;
    }

    // The handlers running now, innermost last; a recognition loop is the frame of the click
    // of Button1 that started it. Whether a click of Button1 started one is seen by what it
    // does: a click that reads the cursor again after its first reading (the anchor) is making
    // passes; until then it is pending.
    enum class Loop { Other, Pending, Recognition };
    class Frame {
    public:
        struct State {
            explicit State(Loop kind) : loop(kind) {}
            Loop loop;
            bool anchored = false;  // the click's first cursor reading is the loop's anchor
            Point anchor;           // where the last step ended, from the anchor on
            Point start;            // the first reading: where the stroke began
            int fires = -1;         // the symbol the rules choose to fire, until it is launched
            std::string launch;     // its command then
            // A press of the gesture button began it: only such a stroke draws a trail.
            bool by_press = false;
            // The program was handed a release of the gesture button while this was the
            // innermost recognition: only a stroke whose release was reported may fire.
            bool release_taken = false;
            // The stroke's release went where the hooks cannot see (input the hooks missed, the
            // session left, the button pressed again): it launches nothing.
            bool lost = false;
            // Every place the pointer was at, in order, as the readings of this loop found it:
            // the moves on the pointer's path, then the cursor where it differs from the last.
            std::vector<Point> passed;
            bool moves_taken = false;
            std::uint32_t next_move = 0;  // the first move on the path not yet in `passed`
        };
        Frame(Program& p, Loop loop) : program_(p) { program_.frames_.emplace_back(loop); }
        ~Frame() { program_.frames_.pop_back(); }
        Frame(const Frame&) = delete;
        Frame& operator=(const Frame&) = delete;

    private:
        Program& program_;
    };

    // ------------------------------------------------------------------------------------------
    // The actions (actions.cpp).

    void NextAction();
    void PrintKey(int d, int n, char key);
    static std::string Edited(std::string text, char key);
    void TypeIntoFocus(char key);

    enum class Focus { None, List1, List2, MSL, SE };

    // ------------------------------------------------------------------------------------------
    // The hook library (hook_side.cpp): its real decision code, fed what the user does, with
    // the shared block as the program writes it; its reports reach the program's queue with
    // their post times.

    static hookra::Point HookPoint(Point p) { return {p.x, p.y}; }
    static int ButtonIndex(hookra::MouseButton b) { return static_cast<int>(b) - 1; }
    void CheckDroppedHookBack(bool on_before);
    void SyncHooks();
    bool Feed(const hookra::InputEvent& event);
    void UserButton(hookra::MouseButton b, bool press);
    enum class Owner { User, Program, Either };
    Owner PressOwner(hookra::MouseButton b);
    void SeenByLibrary();
    bool ModelBusy();
    void ApplicationReceives(int k, bool press, const char* whose);
    void UserKey(std::uint32_t vk, bool down, bool script = false);
    void UserInput(RawInput input);

    // ------------------------------------------------------------------------------------------
    // The gesture the user draws (drawing.cpp).

    struct DrawingStep {
        enum class Kind { Move, Press, Release } kind;
        Point to;
        // How the passes keep up with a move: held up at random (several moves to a pass),
        // each move read by a pass of its own, or none until the stroke's release (the window
        // thread busy).
        enum class Pace { AtRandom, KeptUp, Busy } pace = Pace::AtRandom;
    };
    void PlanDrawing(int n, int substeps = 1, int scribble = 0, bool busy = false);
    void DrawStep();
    bool PassHeldUp();

    static constexpr int kDrawingWaits = 8;  // pumps a step waits for the cursor to be read
    // Moves a run's slow drawings may plan before each step becomes one move (PlanDrawing).
    static constexpr int kSlowMovesPerRun = 15000;

    // ------------------------------------------------------------------------------------------
    // The desktop: its windows and programs, its monitors; the excluded programs (desktop.cpp).
    void SetUpDesktop();
    bool ModelLists(const TopWindow& w) const;
    const TopWindow* WindowAt(Point p) const;
    bool ExcludedViewCurrent() const;
    hookra::FrontWindow FrontForLibrary() const;
    bool LibraryExcludes(hookra::Point pt) const;
    hookproto::ExcludedState LibraryExcludedRange() const;
    void NoteFrontSeen();
    void ModelExcludedAtStart();
    void ExcludedAction(int n);
    void DesktopAction(int n);
    // ------------------------------------------------------------------------------------------
    // The script engine's side (script_side.cpp).

    void FinishScript(std::size_t fail_at, bool with_reason);

    // ------------------------------------------------------------------------------------------
    // The independent model of the recognition rules (recognition_model.cpp).

    void ClearModel() {
        for (int i = 0; i < app_.table.Count; ++i) model_progress_[i] = 0;
    }
    void ModelPass(Frame::State& loop, const std::vector<Point>& points);
    int ModelBest();
    Frame::State* InnermostRecognition();
    void StrokeLostNow(const char* why);
    int ChosenButton() const;

    // ------------------------------------------------------------------------------------------
    // The invariants, by what they protect (invariants.cpp).

    void CheckLists(const char* place);
    void CheckButton(const char* place);
    void CheckAtRest(const char* place);
    void CheckCommandList(const char* place);
    void CheckRecogniser(const char* place);
    void CheckTrail(const char* where);
    void CheckWrites(const char* place);
    void CheckExcluded(const char* place);
    void CheckExcludedPlaces(const char* place);
    std::vector<std::string> ModelExcludeList(const std::string& file);
    std::vector<std::string> ModelCandidates() const;
    void CheckEngine(const char* place);
    void CheckFile(const char* place);
    void CheckReload(const char* where);
    void CheckLeftoverTaken();
    void CheckCountKeys(const char* where, std::int32_t entries, std::int32_t num,
                        bool symbols_read);

    // ------------------------------------------------------------------------------------------
    // The state, in the order it is made and the reverse of the order it ends.

    BusyModel busy_;  // the library's busy watch as the simulation expects it
    std::deque<DrawingStep> drawing_;
    hookra::MouseButton drawing_button_ = hookra::MouseButton::Middle;
    bool read_since_step_ = true;  // the cursor was read since the last step of the drawing
    int drawing_waited_ = 0;
    // The moves the hook library saw, with the numbers it gave them on the pointer's path, not
    // yet read by the recogniser; a move every 10 ms, as an idle machine's passes poll them.
    struct PathMove {
        std::uint32_t number;
        Point at;
    };
    std::deque<PathMove> path_moves_;
    std::uint32_t move_time_ = 0;
    std::uint32_t delay_state_ = 1;
    Point drawing_step_to_;  // the pseudo-random choice of the passes held up
    HookSide hook_;
    std::array<bool, 3> app_held_{};   // buttons the application has seen pressed, not released
    std::array<bool, 3> user_held_{};  // buttons the user holds down
    std::array<bool, 3> gesture_{};    // buttons held down whose press the library swallowed
    // Buttons let go where the hooks never saw it: the library believes them held until the
    // program has it forget the press (or a new press of that button replaces it).
    std::array<bool, 3> unseen_held_{};
    Report replay_request_{};          // the replay request being taken
    int replayed_ = 0;                 // clicks replayed for it

    Input& in_;
    MemorySystem sys_;
    SimClock clock_;
    SimCursor cursor_;
    SimDialogs dialogs_;
    SimShell shell_;
    SimDesktop desktop_{*this};
    MemoryControls controls_;
    SimWindow form_;
    MainControls refs_{controls_.Button1,      controls_.Button2,   controls_.Button3,
                       controls_.Button4,      controls_.Button5,   controls_.Button6,
                       controls_.Button7,      controls_.Button8,   controls_.List1,
                       controls_.List2,
                       controls_.CB2,          controls_.UseMouse,  controls_.UseLeft,
                       controls_.UseMiddle,    controls_.UseRight,  controls_.CheckBox1,
                       controls_.CheckBox2,    controls_.CheckBox3, controls_.SE,
                       controls_.Image1,       controls_.MSL,       controls_.Lang,
                       controls_.InlineEditor, controls_.Label1,    controls_.PM,
                       controls_.Act,          controls_.OD,        form_};
    SimStore store_;
    Cp1251CodePage code_page_;
    SettingsFile settings_{store_, code_page_, "gesture.ini"};
    App app_{Platform{cursor_, clock_, sys_.pump, sys_.screen, dialogs_, shell_, desktop_,
                      sys_.autostart, sys_.hooks, sys_.tray, sys_.process, sys_.trail, sys_.path},
             refs_, settings_};

    std::deque<Report> reports_;
    std::vector<Frame::State> frames_;
    // The script engine, and the commands it has queued, the one running first.
    SimEngine engine_;
    std::deque<SimEngine::Expected> scripts_;
    bool rejection_unshown_ = false;  // the engine rejected a command; the program's box is due
    // The recognition rules' own progress counters, fed the recogniser's cursor readings.
    std::array<std::int32_t, kMaxSymbols> model_progress_{};
    // What the last pass of the innermost recognition chose, and that symbol's command then:
    // the trail's label names it until the next pass.
    int pass_best_ = -1;
    std::string pass_command_;
    // The depth of the pump handing over a press report of the gesture button, and of the
    // click of a gesture-button choice: the click of Button1 each makes at that depth is theirs.
    int press_report_depth_ = -1;
    int choice_depth_ = -1;
    int user_click_depth_ = -1;     // the depth of the pump handing over the user's click of Button1
    int backspace_depth_ = -1;      // the depth of the pump handing over a Backspace
    bool recording_ended_ = false;  // the user ended the recording shown
    // Whether the library's full-screen flag is set, by the model: the last timer tick that
    // looked found a topmost window covering its monitor in front, or none. A tick during which
    // the user changed what it looks at (gestures switched, Shift, another tick) leaves it
    // unsure until the next one.
    enum class Known { No, Yes, Unsure };
    Known model_full_screen_ = Known::No;
    int full_screen_inputs_ = 0;  // the inputs that change what a tick finds, counted
    int long_strokes_ = 0;      // strokes drawn with a long scribble in this run
    int busy_strokes_ = 0;      // strokes drawn while the window thread was busy throughout
    int slow_moves_ = 0;        // moves planned in this run by drawings a pass may read apart
    // Buttons whose swallowed press the hooks left held when they went at shutdown.
    std::array<bool, 3> release_left_alone_{};
    int trail_points_checked_ = -1;  // the trail window's update whose points were looked at
    std::size_t trail_points_before_ = 0;  // and how many it had
    int hold_ends_after_ = 0;   // the action after which a long hold of the file ends
    int replays_ = 0;           // replays of a click running now
    int reinstalls_ = 0;        // the program had the library put its hooks in again
    std::uint32_t seen_at_reinstall_ = 0;  // the hooks' latest event when it last did
    int start_duplicates_ = 0;  // command-list entries equal to an earlier one, at start-up
    bool started_ = false;
    int depth_ = 0;
    int boxes_ = 0;
    int closing_ = 0;  // the system's request to close is being handled
    int exits_chosen_ = 0;  // the tray menu's Exit, chosen by the user
    int recordings_ = 0;
    int wind_down_ = 0;
    int wind_down_step_ = 0;
    int pump_limit_ = 1 << 30;
    Focus focus_ = Focus::None;

    // The state last found to reload from the file.
    std::string verified_file_;
    std::unique_ptr<SymbolTable> verified_table_;
    std::vector<std::string> verified_msl_;

    // What a new start must find: the table last found in step with the file, when the file
    // still holds it.
    std::unique_ptr<SymbolTable> expected_after_start_;
    // The texts a replace stopped half-way left beside a missing gesture.ini at this start: the
    // start must begin from one of them, never from the defaults.
    std::vector<std::string> leftover_texts_;
    int disk_faults_in_start_ = 0;  // the disk changed under start-up (made unreadable, held...)
    StartFault start_fault_ = StartFault::None;
    // The start could not read the file (held throughout its wait, or unreadable): the session
    // must never write it.
    bool model_read_only_ = false;
    // The excluded programs as the user left them, and the desktop's changes since the program
    // last looked at its windows (the last of them bringing a window to the front).
    std::vector<std::string> model_exclude_;
    bool start_list_taken_ = false;  // model_exclude_ holds the list start-up found
    // The last file the model read section Exclude from, and what it found: the check after
    // every step of a drawing would otherwise parse a long file each time.
    std::string exclude_read_from_;
    std::vector<std::string> exclude_read_;
    // The list of a change whose replace the system stopped half-way: its text waits beside
    // the file, and a later read puts it back, so the file may hold either list until the next
    // change is written whole.
    std::optional<std::vector<std::string>> exclude_halfway_;
    int desktop_changes_ = 0;
    bool last_change_raised_ = false;
    std::string front_seen_;  // the program in front when the program last looked
    std::string file_at_start_;  // gesture.ini as start-up found it
};

}  // namespace quillo::sim
