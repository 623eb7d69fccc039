// The independent model of the recognition rules: its own progress counters, fed the
// recogniser's cursor readings, choose the symbol that fires; every launch must be its command.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "commands/command_text.h"
#include "core/lost_release.h"
#include "model/direction.h"
#include "program.h"

namespace quillo::sim {

// A reading of the cursor inside a recognition loop: the first is the click's anchor, every
// later one a pass, which takes the moves on the pointer's path that the recogniser has not read
// (it reads from App::PathNext on), or the cursor when there are none.
void Program::CursorRead(Point cursor) {
    read_since_step_ = true;
    while (!path_moves_.empty() &&
           static_cast<std::int32_t>(path_moves_.front().number - app_.PathNext) < 0) {
        path_moves_.pop_front();
    }
    // The hook library keeps about a second of moves: a reader that fell further behind gets
    // the newest 1,023, the oldest of the 1,024 it holds being the one it may be rewriting.
    constexpr std::size_t kMovesKept = 1023;
    const bool overrun = path_moves_.size() > kMovesKept;
    while (path_moves_.size() > kMovesKept) path_moves_.pop_front();
    if (frames_.empty() || frames_.back().loop == Loop::Other) return;
    if (overrun && frames_.back().anchored) ++g_action_count.path_overruns;
    Frame::State& loop = frames_.back();
    for (const PathMove& move : path_moves_) {
        if (loop.moves_taken && static_cast<std::int32_t>(move.number - loop.next_move) < 0) {
            continue;
        }
        loop.passed.push_back(move.at);
        loop.next_move = move.number + 1;
        loop.moves_taken = true;
    }
    if (loop.passed.empty() || loop.passed.back() != cursor) loop.passed.push_back(cursor);
    if (!loop.anchored) {
        loop.anchored = true;
        loop.anchor = loop.start = cursor;
        return;
    }
    // A second reading: the click is making passes, a recognition runs.
    loop.loop = Loop::Recognition;
    // Each pass first looks for input the hooks never saw since the stroke's press.
    if (loop.by_press && !loop.release_taken && InputUnseen(sys_.hooks.Sighting())) {
        StrokeLostNow("input the hooks never saw");
    }
    std::vector<Point> points;
    for (const PathMove& move : path_moves_) points.push_back(move.at);
    if (points.empty()) points.push_back(cursor);
    ModelPass(loop, points);
}

// The recognition rules on their own counters, fed each step the recogniser takes from its
// anchor along the points of a pass: a step that matches a symbol's next stroke moves it on, one
// that still matches the stroke being drawn keeps it, any other resets it (and may start it
// again at once); then the longest complete symbol with directions is chosen, the first of
// equally long ones, and it fires when the gesture has ended and it has a command.
void Program::ModelPass(Frame::State& loop, const std::vector<Point>& points) {
    const SymbolTable& t = app_.table;
    Point& anchor = loop.anchor;
    for (const Point& cursor : points) {
        const float dx = static_cast<float>(cursor.x - anchor.x);
        const float dy = static_cast<float>(anchor.y - cursor.y);
        // The step is as long as the scale of the monitor where the last one ended makes it.
        if (!IsStep(dx, dy, StepDistanceForDpi(sys_.screen.DpiAt(anchor)))) continue;
        anchor = cursor;
        const std::int32_t a = MeasureDirection(dx, dy);
        Print(depth_, "(recognition: a step in the direction %d)", a);
        // A symbol of the table's full length has no slot past its end: it matches nothing.
        auto stroke = [&](int i, std::int32_t k) {
            return k >= 0 && k < kMaxDirections && DirectionMatches(t.Directions[i][k], a);
        };
        for (int i = 0; i < t.Count; ++i) {
            std::int32_t& p = model_progress_[i];
            if (p > 0 && stroke(i, p)) {
                ++p;
            } else if (p > 0 && !stroke(i, p - 1)) {
                p = 0;
            }
            if (p == 0 && stroke(i, 0)) p = 1;
        }
    }
    const int best = ModelBest();
    pass_best_ = best;
    pass_command_ = best >= 0 ? t.Commands[best] : std::string();
    if (best >= 0 && !t.Commands[best].empty() && loop.release_taken && !loop.lost) {
        Print(depth_, "(recognition: symbol %d fires)", best);
        for (int i = best + 1; i < t.Count; ++i) {
            if (t.Lengths[i] == t.Lengths[best] && model_progress_[i] == t.Lengths[i]) {
                ++g_action_count.launches_with_ties;
                break;
            }
        }
        loop.fires = best;
        loop.launch = t.Commands[best];
        ClearModel();
    }
}

// The innermost recognition running, or null.
Program::Frame::State* Program::InnermostRecognition() {
    for (auto f = frames_.rbegin(); f != frames_.rend(); ++f) {
        if (f->loop == Loop::Recognition) return &*f;
    }
    return nullptr;
}

// The program learns that the release of the stroke being drawn will never come: a stroke that
// a press began launches nothing. (One whose release was taken has ended already.)
void Program::StrokeLostNow(const char* why) {
    Frame::State* loop = InnermostRecognition();
    if (!loop || !loop->by_press || loop->lost || loop->release_taken) return;
    loop->lost = true;
    Print(depth_, "(recognition: the stroke is lost: %s)", why);
}

// The gesture button the user chose (1 left, 2 middle, 3 right), 0 for none.
int Program::ChosenButton() const {
    const MemoryControls& c = controls_;
    return c.UseLeft.Checked() ? 1 : c.UseMiddle.Checked() ? 2 : c.UseRight.Checked() ? 3 : 0;
}

// The longest complete symbol with directions by the model's counters, the first of equally long
// ones; -1 for none.
int Program::ModelBest() {
    const SymbolTable& t = app_.table;
    int best = -1;
    for (int i = 0; i < t.Count; ++i) {
        model_progress_[i] = std::min(model_progress_[i], t.Lengths[i]);
        const bool complete = t.Lengths[i] > 0 && model_progress_[i] == t.Lengths[i];
        if (complete && (best < 0 || t.Lengths[i] > t.Lengths[best])) best = i;
    }
    return best;
}

// Every launch is the command of the symbol that the rules chose in the innermost recognition.
void Program::Launched(const std::string& command) {
    ++g_action_count.launches;
    // The trail goes at the release, before a command that may take a while to start (a script
    // command is only handed to its engine, which takes no time; its trail goes right after).
    if (sys_.trail.visible && !IsScriptCommand(command)) {
        Fail("\"%s\" was launched while the trail still shows", command.c_str());
    }
    for (auto loop = frames_.rbegin(); loop != frames_.rend(); ++loop) {
        if (loop->loop != Loop::Recognition) continue;
        if (!loop->release_taken) {
            Fail("\"%s\" was launched by a stroke whose release was never reported",
                 command.c_str());
        }
        if (loop->fires < 0) {
            Fail("\"%s\" was launched; the recognition rules choose no symbol to fire",
                 command.c_str());
        }
        if (command != loop->launch) {
            Fail(
                "\"%s\" was launched, not \"%s\" of symbol %d that the recognition rules "
                "choose",
                command.c_str(), loop->launch.c_str(), loop->fires);
        }
        loop->fires = -1;
        return;
    }
    Fail("\"%s\" was launched outside a recognition", command.c_str());
}

}  // namespace quillo::sim
