// The gesture the user draws along a symbol of the table with the gesture button: planned as
// steps, one taken by a pump once the loop that measures the cursor has read it.
#include <cmath>
#include <cstdint>

#include "program.h"

namespace quillo::sim {

// The user draws the symbol selected in List1 (or the first with directions) with the
// gesture button: the cursor to the middle of the screen, a press, one step along each of
// its directions, the release. A step is taken by a pump instead of the next action, once the
// cursor has been read since the step before (the loop that measures it has seen it), so a
// recognition fires the symbol and a recording copies it: drawn gestures, rare among mutated
// inputs, happen wherever a table has symbols.
void Program::PlanDrawing(int n, int substeps, int scribble, bool busy) {
    const SymbolTable& t = app_.table;
    int k = controls_.List1.ItemIndex();
    if (k < 0 || k >= t.Count || t.Lengths[k] == 0) {
        k = 0;
        while (k < t.Count && t.Lengths[k] == 0) ++k;
    }
    if (k >= t.Count) return;
    // A run's slow hand is bounded. A drawing's moves are passes of whatever loop runs, and a
    // loop that redraws a long symbol at each pass (the start point dragged) made an input of
    // twenty slow drawings of 101 directions take ten seconds. Past the bound, a step is one move.
    if (!busy && slow_moves_ > kSlowMovesPerRun) {
        substeps = 1;
        scribble = 0;
    }
    drawing_button_ = controls_.UseLeft.Checked()    ? hookra::MouseButton::Left
                      : controls_.UseRight.Checked() ? hookra::MouseButton::Right
                                                     : hookra::MouseButton::Middle;
    Print(depth_ - 1, "#%d the user draws symbol %d (%d directions) with button %d", n, k,
          t.Lengths[k], static_cast<int>(drawing_button_));
    // In the middle of the monitor the pointer is on, with steps as long as its scale makes
    // them; a slow hand draws each step as many small moves.
    const Rect monitor = sys_.screen.OnSecond(cursor_.position)
                             ? sys_.screen.second
                             : Rect{0, 0, sys_.screen.size.width, sys_.screen.size.height};
    Point at{monitor.left + monitor.Width() / 2, monitor.top + (monitor.bottom - monitor.top) / 2};
    drawing_.push_back({DrawingStep::Kind::Move, at});
    drawing_.push_back({DrawingStep::Kind::Press, at});
    constexpr double kDegree = 3.14159265358979323846 / 180.0;
    const double step = 30.0 * sys_.screen.DpiAt(at) / 96.0;
    for (int i = 0; i < t.Lengths[k]; ++i) {
        const double a = t.Directions[k][i] * kDegree;
        const Point from = at;
        const double x = from.x + step * std::cos(a), y = from.y - step * std::sin(a);
        for (int s = 1; s <= substeps; ++s) {
            at = {static_cast<std::int32_t>(std::lround(from.x + (x - from.x) * s / substeps)),
                  static_cast<std::int32_t>(std::lround(from.y + (y - from.y) * s / substeps))};
            drawing_.push_back({DrawingStep::Kind::Move, at,
                                busy ? DrawingStep::Pace::Busy : DrawingStep::Pace::AtRandom});
        }
        // After the first stroke, with the trail up, a scribble: round and round close to where
        // the stroke ended, never a step away from it, a pass for each move (so that the trail
        // gets more points than it keeps, and thins them).
        for (int s = 0; i == 0 && s < scribble; ++s) {
            const double r = s * 0.7;
            drawing_.push_back({DrawingStep::Kind::Move,
                                {at.x + static_cast<std::int32_t>(std::lround(6 * std::cos(r))),
                                 at.y + static_cast<std::int32_t>(std::lround(6 * std::sin(r)))},
                                DrawingStep::Pace::KeptUp});
        }
        if (i == 0 && scribble > 0) drawing_.push_back({DrawingStep::Kind::Move, at});
    }
    drawing_.push_back({DrawingStep::Kind::Release, at});
    if (!busy) slow_moves_ += static_cast<int>(drawing_.size());
    if (drawing_.size() >= 1000) ++g_action_count.long_strokes;
    pump_limit_ += kDrawingWaits * static_cast<int>(drawing_.size());
    delay_state_ = (static_cast<std::uint32_t>(n) * 2654435761u) ^ static_cast<std::uint32_t>(k);
    delay_state_ |= 1;
}

// Whether the window thread is held up over the next move of the drawing: it is then drawn in
// the same pump, and the next pass finds both on the pointer's path (xorshift, from the plan).
bool Program::PassHeldUp() {
    delay_state_ ^= delay_state_ << 13;
    delay_state_ ^= delay_state_ >> 17;
    delay_state_ ^= delay_state_ << 5;
    return (delay_state_ & 3) != 0;
}

void Program::DrawStep() {
    const DrawingStep step = drawing_.front();
    if (!read_since_step_ && ++drawing_waited_ < kDrawingWaits) return;
    drawing_.pop_front();
    drawing_step_to_ = step.to;
    drawing_waited_ = 0;
    const int d = depth_ - 1;
    switch (step.kind) {
        case DrawingStep::Kind::Move: {
            using Pace = DrawingStep::Pace;
            const bool busy = step.pace == Pace::Busy;  // (its moves print only the last)
            for (;;) {
                cursor_.MoveTo(drawing_step_to_);
                if (!busy || drawing_.empty() || drawing_.front().pace != Pace::Busy) {
                    Print(d, "(drawing: the cursor to (%d, %d))", cursor_.position.x,
                          cursor_.position.y);
                }
                Feed(hookra::InputEvent::Move(HookPoint(cursor_.position)));
                // The hook library keeps the move on the pointer's path.
                path_moves_.push_back({sys_.path.Head(), cursor_.position});
                move_time_ += 10;
                sys_.path.Add(cursor_.position, move_time_);
                // The passes are held up while the user draws on.
                if (drawing_.empty() || drawing_.front().kind != DrawingStep::Kind::Move ||
                    drawing_.front().pace == Pace::KeptUp ||
                    (drawing_.front().pace == Pace::AtRandom && !PassHeldUp())) {
                    break;
                }
                if (!busy) Print(d, "(drawing: the window thread is held up)");
                drawing_step_to_ = drawing_.front().to;
                drawing_.pop_front();
            }
            break;
        }
        case DrawingStep::Kind::Press:
            Print(d, "(drawing: press)");
            UserButton(drawing_button_, true);
            break;
        case DrawingStep::Kind::Release:
            Print(d, "(drawing: release)");
            UserButton(drawing_button_, false);
            break;
    }
    read_since_step_ = false;
    Check("after a step of the drawing");
}

}  // namespace quillo::sim
