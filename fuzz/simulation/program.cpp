// The program's run: start-up and the main loop, the pump that takes the next action (or a
// step of a drawn gesture, or one hook report) at every turn, the loops' ending once the input is
// used up, and the message boxes.
#include "program.h"

#include <exception>
#include <utility>

#include "core/texts.h"
#include "invariants.h"

namespace quillo::sim {

Program::Program(Input& input, std::map<std::string, std::string> files, StartFault fault)
    : in_(input), cursor_(*this, sys_.screen, sys_.cursor), dialogs_(*this), shell_(*this), form_(*this) {
    store_.files = std::move(files);
    start_fault_ = fault;
    model_read_only_ = fault == StartFault::HeldThroughout || fault == StartFault::Unreadable;
    SetUpDesktop();
    sys_.cursor.Set(cursor_.position);
    sys_.hooks.clock_now = &clock_.now;
    if (store_.files.count("gesture.ini") == 0 && fault == StartFault::None) {
        for (const char* leftover : {"gesture.ini.tmp", "gesture.ini.bak"}) {
            auto it = store_.files.find(leftover);
            if (it != store_.files.end()) leftover_texts_.push_back(it->second);
        }
    }
    store_.last_read_held = store_.owed_wait = false;
    switch (fault) {
        case StartFault::HeldForAMoment:
            store_.held_reads = 4;  // a few hundred milliseconds of waiting
            break;
        case StartFault::HeldNearlyTwoSeconds:
            store_.held_reads = 8;
            break;
        case StartFault::HeldThroughout:
            store_.held = true;  // let go once start-up is over
            break;
        case StartFault::Unreadable:
            store_.unreadable = true;
            break;
        case StartFault::HeldAfterTheFirstLook:
            store_.held_after_this_read = true;  // let go once start-up is over
            break;
        case StartFault::None:
            break;
    }
    controls_.Lang.items = {"English", "Russian"};
    ConnectHandlers(app_);
    // Choosing the right button as the gesture button clicks Button1 to stop the recogniser.
    controls_.UseRight.onClick = [this, chosen = controls_.UseRight.onClick] {
        SetFor choosing(choice_depth_, depth_);
        chosen();
    };
    // The recording loops, counted: a pump inside Button2Click is inside a recording.
    controls_.Button2.onClick = [this] {
        Within recording(recordings_);
        if (!RecordingShown()) recording_ended_ = false;
        Button2Click(app_);
    };
    // A Backspace that finds nothing to take back ends the recording and offers to delete the
    // symbol: its click of Button3 says so.
    controls_.Button3.onClick = [this, remove = controls_.Button3.onClick] {
        if (backspace_depth_ == depth_ && RecordingShown()) recording_ended_ = true;
        remove();
    };
    // A click of Button1 either starts a recognition loop (the cursor readings inside it are the
    // loop's, the first one its anchor) or stops the one that waits. Which one it must do is
    // what the user reads: a press of the gesture button begins a recognition, whatever ran
    // before; choosing the right button leaves the recogniser stopped; any other click does what
    // the caption says, "Start" or "Waiting...". Between a press's report and its own click (the
    // press has stopped the recognition before and is about to begin its own) a click may do
    // either.
    controls_.Button1.onClick = [this] {
        const bool enabled = controls_.Button1.Enabled();
        if (enabled) ClearModel();  // every click clears the counters
        // Only the click that the press's report makes, not a click of an action nested in its
        // pumps, draws a stroke.
        const bool by_press = press_report_depth_ == depth_;
        if (by_press) press_report_depth_ = -1;
        const bool by_choice = choice_depth_ == depth_;
        if (by_choice) choice_depth_ = -1;
        const bool by_user = user_click_depth_ == depth_;
        if (by_user) user_click_depth_ = -1;
        enum class Must { Begin, Stop, Either };
        Must must = Must::Either;
        if (by_press) {
            must = Must::Begin;
        } else if (by_choice) {
            must = Must::Stop;
        } else if (press_report_depth_ >= 0 || boxes_ > 0) {
            // (While a box is up the window takes no clicks of the user's: a click then is the
            // wind-down's, which ends whatever loop runs inside the box.)
            must = Must::Either;
        } else if (Button1Reads(TextId::StartCaption)) {
            must = Must::Begin;
        } else if (Button1Reads(TextId::WaitingCaption)) {
            must = Must::Stop;
        }
        const std::string read = controls_.Button1.Caption();
        Frame frame(*this, enabled ? Loop::Pending : Loop::Other);
        frames_.back().by_press = by_press;
        Button1Click(app_);
        const bool began = frames_.back().loop == Loop::Recognition;
        if (enabled && must == Must::Begin && !began) {
            if (by_press) Fail("a press of the gesture button did not begin a recognition");
            Fail("a click of \"%s\" began no recognition", read.c_str());
        }
        // The program clicks Button1 itself only to stop a recognition; one begins only at the
        // user's click or a press of the gesture button.
        if (began && !by_press && !by_user) {
            Fail("a recognition began that neither the user nor a press of the gesture button "
                 "started");
        }
        if (enabled && must == Must::Stop && began) {
            if (by_choice) Fail("choosing the right button began a recognition");
            Fail("a click of \"%s\" began a recognition", read.c_str());
        }
        if (enabled && by_choice && !Button1Reads(TextId::StartCaption)) {
            Fail("Button1 reads \"%s\" after the right button was chosen",
                 controls_.Button1.Caption().c_str());
        }
        const Frame::State& ended = frames_.back();
        if (ended.fires >= 0 && std::uncaught_exceptions() == 0) {
            Fail(
                "the recognition rules choose symbol %d to fire (\"%s\"); nothing was "
                "launched",
                ended.fires, ended.launch.c_str());
        }
    };
    desktop_.details = {{0, 0, 800, 600}, false};
    // The "Excluded programs" dialog is modal: its loop takes what arrives while it is up (the
    // user's Add and Remove among it), then the user closes it.
    form_.in_excluded_dialog = [this] {
        Print(depth_, "the \"Excluded programs\" dialog is up");
        const int pumps = in_.Exhausted() ? 0 : in_.fdp.ConsumeIntegralInRange(0, 3);
        Within box(boxes_);
        for (int i = 0; i < pumps; ++i) sys_.pump.Pump();
    };
}

// A key typed in the window. Esc ends a recording.
void Program::PressKey(char key) {
    if (key == 27 && RecordingShown()) recording_ended_ = true;
    SetFor backspace(backspace_depth_, key == 8 ? depth_ : -1);
    FormKeyPress(app_, key);
}

void Program::Run() {
    ArmPump();
    file_at_start_ = File();
    Do([this] { FormCreate(app_); });
    if ((start_fault_ == StartFault::HeldForAMoment ||
         start_fault_ == StartFault::HeldNearlyTwoSeconds) &&
        store_.held_reads > 0) {
        Fail("start-up did not wait for a file held for a moment");
    }
    if (start_fault_ == StartFault::HeldThroughout ||
        start_fault_ == StartFault::HeldAfterTheFirstLook) {
        store_.held = store_.held_after_this_read = false;
    }
    form_.ShowMainWindow();  // the first showing, and its activation hides it
    Do([this] { FormActivate(app_); });
    started_ = true;
    ModelExcludedAtStart();
    // A file written by hand may hold an entry twice; the program adds none.
    start_duplicates_ = DuplicateEntries(controls_.MSL.items);
    ++g_action_count.starts;
    if (start_fault_ == StartFault::HeldNearlyTwoSeconds) ++g_action_count.long_start_waits;
    if (controls_.MSL.Count() > 0) ++g_action_count.starts_with_entries;
    if (app_.table.Count >= 3) ++g_action_count.starts_with_symbols;
    Check("after start-up");
    // (A file made unreadable or held while start-up ran may keep the text from it.)
    if (!leftover_texts_.empty() && disk_faults_in_start_ == 0) CheckLeftoverTaken();
    if (expected_after_start_ && !file_faults()) {
        const std::string difference = SavedDifference(*expected_after_start_, app_.table);
        if (!difference.empty()) Fail("a new start finds %s", difference.c_str());
    }
    while (!in_.Exhausted()) sys_.pump.Pump();
    while (!scripts_.empty()) FinishScript(0, false);
    // No report is lost while the program is idle: the ones still posted are all taken, one a
    // pump (a long burst of clicks may have queued many).
    const int queued = static_cast<int>(reports_.size());
    for (int i = 0; !reports_.empty() && i < 64 + 2 * queued; ++i) sys_.pump.Pump();
    if (!reports_.empty()) {
        Fail("the program, idle, leaves %zu hook reports untaken", reports_.size());
    }
    Check("at the end of the input");
}

bool Program::ModalBox(const char* what, const std::string& text) {
    Print(depth_, "box %s: \"%s\"", what, text.c_str());
    int pumps = in_.Exhausted() ? 0 : in_.fdp.ConsumeIntegralInRange(0, 3);
    Within box(boxes_);
    for (int i = 0; i < pumps; ++i) sys_.pump.Pump();
    const bool ok = in_.Exhausted() || in_.fdp.ConsumeBool();
    Print(depth_, "  answered %s", ok ? "OK" : "Cancel");
    return ok;
}

void Program::CloseRequest() {
    Within closing(closing_);
    Do([this] { FormCloseQuery(app_); });
}

// Counts how far the inputs reach: delete questions, their answers, and those that move the
// commands of later rows.
void Program::DeleteQuestion(bool ok) {
    ++g_action_count.delete_questions;
    if (!ok) return;
    ++g_action_count.deletions_confirmed;
    const SymbolTable& t = app_.table;
    for (int i = controls_.List1.ItemIndex() + 1; i < t.Count; ++i) {
        if (!t.Commands[i].empty()) {
            ++g_action_count.deletions_with_later_commands;
            return;
        }
    }
}

// Every pump takes the next action (and one waiting hook report); then arms itself again.
void Program::ArmPump() {
    sys_.pump.When([] { return true; }, [this] { OnPump(); });
}

void Program::OnPump() {
    ArmPump();
    clock_.asleep = 0;
    if (sys_.pump.pumps > pump_limit_) {
        Fail("hang: a loop did not end (%d pumps, %d actions)", sys_.pump.pumps, in_.actions);
    }
    if (in_.Exhausted()) {
        if (wind_down_ == 0) {
            wind_down_ = sys_.pump.pumps;
            Print(depth_, "(input used up: ending every loop)");
        }
        if (sys_.pump.pumps - wind_down_ > kWindDownPumps) {
            Fail("hang: the loops did not end after the input ran out");
        }
    }
    Within nested(depth_);
    if (!drawing_.empty()) {
        DrawStep();
    } else if (in_.Exhausted()) {
        EndLoops();
    } else {
        NextAction();
    }
    // One report of the hook library per pump, in order, none while reports are held.
    if (!reports_.empty() && !sys_.pump.held && depth_ < kMaxDepth) {
        const Report r = reports_.front();
        reports_.pop_front();
        Print(depth_ - 1, "hook report taken: %s (%d, %d), posted at %u",
              ReportName(r.wParam, r.lParam), r.wParam, r.lParam, r.posted_at);
        const bool replay =
            r.wParam >= hookproto::kReplayLeft && r.wParam <= hookproto::kReplayRight;
        Within replaying(replays_, replay);
        replay_request_ = r;
        replayed_ = 0;
        ++busy_.taken;
        // The report's meaning by what the user sees: the button chosen in the window, gestures
        // on, no recording running.
        const std::int32_t downs[] = {0, hookproto::kLeftDown, hookproto::kMiddleDown,
                                      hookproto::kRightDown};
        const std::int32_t ups[] = {0, hookproto::kLeftUp, hookproto::kMiddleUp,
                                    hookproto::kRightUp};
        const int chosen = ChosenButton();
        const bool on = controls_.UseMouse.Checked() && chosen != 0;
        Frame::State* loop = InnermostRecognition();
        if (on && r.wParam == ups[chosen] && loop && recordings_ == 0) loop->release_taken = true;
        if (r.wParam == hookproto::kGestureLost) StrokeLostNow("the button was pressed again");
        if (r.wParam == hookproto::kShiftKey) ++full_screen_inputs_;
        {
            SetFor pressing(press_report_depth_, on && r.wParam == downs[chosen] ? depth_ : -1);
            Do([&] { WMHookEvent(app_, r.wParam, r.lParam, r.posted_at); });
        }
        // The library knows a report taken only by the program's count in the shared block.
        if (sys_.hooks.reports_taken != busy_.taken) {
            Fail("the program was handed %u hook reports and counts %u taken", busy_.taken,
                 sys_.hooks.reports_taken);
        }
        Check("after the hook report");
    }
}

// Once the input is used up, what ends each loop comes: Esc, the end of a recognition,
// the end of the start-point move, time.
void Program::EndLoops() {
    const int step = wind_down_step_++ % 4;
    const int d = depth_ - 1;
    if (step == 0) {
        Print(d, "key Esc");
        Do([this] { PressKey(27); });
    } else if (step == 1 && Button1Reads(TextId::WaitingCaption) &&
               controls_.Button1.Enabled()) {
        Print(d, "click Button1 (ends the recognition)");
        SetFor clicking(user_click_depth_, depth_);
        Do([this] { controls_.Button1.PerformClick(); });
    } else if (step == 2 && app_.state.DraggingStart) {
        Print(d, "right click on the picture (ends the start-point move)");
        Do([this] { controls_.Image1.onMouseUp(MouseKey::Right); });
    } else if (step == 3) {
        clock_.now += 100;
    }
    Check("while ending the loops");
}

}  // namespace quillo::sim
