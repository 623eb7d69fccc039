// The main window on the in-memory platform with the symbol engine's handlers wired: clicks
// performed from code reach the handlers directly, and the user's own input goes through
// Dispatch, as the real window delivers it. Every loop a test starts must be ended by what the
// test schedules; a guard on the number of pumps fails the test and stops every loop instead
// of hanging.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "commands/command_text.h"
#include "core/app.h"
#include "core/dispatch.h"
#include "testing/memory_app.h"
#include "storage/number_syntax.h"
#include "symbols/deletion.h"
#include "symbols/recogniser.h"
#include "symbols/recorder.h"
#include "symbols/symbol_view.h"

namespace quillo {

// Points from `from`, `steps` moves of (dx, dy) each, `from` included.
inline std::vector<Point> Line(Point from, int dx, int dy, int steps) {
    std::vector<Point> path;
    for (int k = 0; k <= steps; ++k) path.push_back({from.x + k * dx, from.y + k * dy});
    return path;
}

class EngineTest : public testing::Test {
protected:
    static constexpr int kPumpLimit = 20000;

    EngineTest() {
        app.state.ImageRect = {0, 0, 209, 281};
        c.Button1.caption = "Start";
        c.Button2.caption = "Record";
        c.Button1.onClick = [this] { Button1Click(app); };
        c.Button2.onClick = [this] { Button2Click(app); };
        c.Button3.onClick = [this] { Button3Click(app); };
        c.SE.onChange = [this] { SEChange(app); };
        c.CB2.onClick = [this] { CB2Click(app); };
        GuardPumps();
    }

    // Appends a stored symbol: its row, its two list lines. `past_end` is written into the slot
    // after its last direction, as a shortened symbol leaves it.
    void AddSymbol(const std::vector<std::int32_t>& directions, const std::string& command = "",
                   std::int32_t past_end = 0) {
        const int i = app.table.Count++;
        for (std::size_t k = 0; k < directions.size(); ++k) {
            app.table.Directions[i][k] = directions[k];
        }
        if (directions.size() < kMaxDirections)
            app.table.Directions[i][directions.size()] = past_end;
        app.table.Lengths[i] = static_cast<std::int32_t>(directions.size());
        app.table.Commands[i] = command;
        c.List1.Add(IntToText(i));
        c.List2.Add(CommandDisplayText(command));
    }

    // The user's input, delivered as the window delivers it.
    template <typename Fn>
    void User(Fn&& fn) {
        Dispatch(sys.dialogs, std::forward<Fn>(fn));
    }

    // Runs `event` during the first pump after the cursor has been read `reads` times.
    void AfterReads(int reads, std::function<void()> event) {
        sys.pump.When([this, reads] { return sys.cursor.reads >= reads; }, std::move(event));
    }

    // The lines drawn in one colour.
    std::vector<MemoryCanvas::Line> Lines(Color color) const {
        std::vector<MemoryCanvas::Line> found;
        for (const auto& line : c.Image1.canvas.lines) {
            if (line.color == color) found.push_back(line);
        }
        return found;
    }
    // A value as the program reads it back (trimmed), "<none>" for a missing key.
    std::string ReadMain(const std::string& key) {
        return m.settings.ReadText("Main", key, "<none>");
    }
    // Whether the file holds the line exactly, trailing blanks included.
    bool FileHas(const std::string& line) {
        return m.File().find("\r\n" + line + "\r\n") != std::string::npos;
    }

    MemoryApp m;
    App& app = m.app;
    MemoryControls& c = m.controls;
    MemorySystem& sys = m.sys;

private:
    void GuardPumps() {
        sys.pump.When([this] { return sys.pump.pumps >= kPumpLimit; },
                      [this] {
                          if (!tripped_) ADD_FAILURE() << "a loop did not end by itself";
                          tripped_ = true;
                          app.state.Stopped = true;
                          app.state.Playing = false;
                          app.state.DraggingStart = false;
                          GuardPumps();
                      });
    }
    bool tripped_ = false;
};

}  // namespace quillo
