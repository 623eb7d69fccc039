// Every write of the settings file fails in turn, in every operation that writes: refused (a
// read-only file), and cut short by the end of the process between writing the temporary file
// and renaming it. Afterwards the file loads without an error and holds the state before or
// after the operation, never a mixture; a refusal shows the error box; and the table, the lists
// and the file agree, or differ exactly as the operation leaves them on a refused write.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/dispatch.h"
#include "testing/memory_app.h"
#include "shell/main_form.h"
#include "shell/startup_lists.h"

namespace quillo {
namespace {

constexpr char kFile[] = "gesture.ini";
constexpr char kWriteError[] = "Unable to write to .\\gesture.ini.";

// Three symbols, three command-list entries, and settings that the operations change: mouse
// button left, gesture input off, exact recording off, fading off.
constexpr char kStartFile[] =
    "[Main]\r\nNum=3\r\n1=0 90 180 \r\nA0=C:\\notes.txt\r\n2=270 \r\na1=*Copy,,keys ^c\r\n"
    "3=30 60 \r\nMB=1\r\nUM=0\r\nAR=no\r\nFade=0\r\nx2=10\r\ny2=20\r\nScale=15\r\n"
    "Language=English\r\n[Messages]\r\nNumOfMessages=3\r\n1=Copy,,keys ^c\r\n2=Paste,,keys ^v\r\n"
    "3=Cut,,keys ^x\r\n";

// The symbols and lists as a start-up builds them.
struct Loaded {
    std::int32_t count = 0;
    std::vector<std::vector<std::int32_t>> directions;
    std::vector<std::string> commands, list1, list2, msl;
    std::vector<std::string> errors;

    friend bool operator==(const Loaded& a, const Loaded& b) {
        return a.count == b.count && a.directions == b.directions && a.commands == b.commands &&
               a.list1 == b.list1 && a.list2 == b.list2 && a.msl == b.msl;
    }
};

Loaded Snapshot(const SymbolTable& table, const MemoryControls& c) {
    Loaded s;
    s.count = table.Count;
    for (int i = 0; i < table.Count; ++i) {
        const auto& row = table.Directions[i];
        s.directions.emplace_back(row.begin(), row.begin() + table.Lengths[i]);
        s.commands.push_back(table.Commands[i]);
    }
    s.list1 = c.List1.items;
    s.list2 = c.List2.items;
    s.msl = c.MSL.items;
    return s;
}

// What the next start-up loads from the file.
Loaded Reload(const std::string& bytes) {
    MemoryApp fresh;
    fresh.File() = bytes;
    LoadCommandList(fresh.settings, fresh.controls.MSL, fresh.sys.dialogs);
    LoadSymbols(fresh.settings, fresh.app.table, fresh.controls.List1, fresh.controls.List2,
                fresh.sys.dialogs);
    Loaded s = Snapshot(fresh.app.table, fresh.controls);
    s.errors = fresh.sys.dialogs.errors;
    return s;
}

// The program after start-up on kStartFile, with every handler wired as the window wires them.
struct Program {
    MemoryApp m;
    App& app = m.app;
    MemoryControls& c = m.controls;
    MemorySystem& sys = m.sys;

    Program() {
        c.Lang.items = {"English", "Russian"};
        ConnectHandlers(app);
        m.File() = kStartFile;
        FormCreate(app);
        // A loop that does not end by what the operation schedules stops here.
        sys.pump.When([this] { return sys.pump.pumps >= 5000; },
                      [this] {
                          ADD_FAILURE() << "a loop did not end";
                          app.state.Stopped = true;
                          app.state.DraggingStart = false;
                      });
    }
    // The user's input, delivered as the window delivers it.
    template <typename Fn>
    void User(Fn&& fn) {
        Dispatch(sys.dialogs, std::forward<Fn>(fn));
    }
    Loaded Live() const { return Snapshot(app.table, c); }
};

struct Operation {
    const char* name;
    std::function<void(Program&)> prepare;  // before the writes are counted
    std::function<void(Program&)> run;
    // A refused write leaves the table and the lists as they were (all or nothing).
    bool all_or_nothing;
    // What a refused write leaves in memory, where that differs from the file.
    std::function<void(Program&)> after_refusal;
};

void PrintTo(const Operation& operation, std::ostream* os) {
    *os << operation.name;
}

void Nothing(Program&) {}

const std::vector<Operation>& Operations() {
    static const std::vector<Operation> operations = {
        {"end of a recording (Esc)",
         [](Program& p) {
             // Three moves of 25 pixels to the right from the middle of the screen.
             p.sys.cursor.FollowPath({{512, 384}, {537, 384}, {562, 384}, {587, 384}});
             p.sys.pump.At(6, [&p] { p.User([&p] { FormKeyPress(p.app, 27); }); });
         },
         [](Program& p) { p.User([&p] { p.c.Button2.PerformClick(); }); }, false,
         [](Program& p) {
             // The recording has ended and the new symbol stays in memory.
             EXPECT_EQ(p.app.table.Count, 4);
             EXPECT_EQ(p.app.table.Lengths[3], 3);
             EXPECT_EQ(p.c.List1.items.size(), 4u);
             EXPECT_TRUE(p.app.state.Stopped);
         }},
        {"deletion", [](Program& p) { p.c.List1.SetItemIndex(1); },
         [](Program& p) { p.User([&p] { p.c.Button3.PerformClick(); }); }, true, Nothing},
        {"Command route",
         [](Program& p) {
             p.c.List2.SetItemIndex(2);
             p.c.MSL.text = "Cut,,keys ^x";
         },
         [](Program& p) { p.User([&p] { p.c.Act.onItemClick(1); }); }, false,
         [](Program& p) {
             // The line and the table take the command before the write.
             EXPECT_EQ(p.app.table.Commands[2], "*Cut,,keys ^x");
             EXPECT_EQ(p.c.List2.Item(2), "*Cut");
         }},
        {"end of the start-point move",
         [](Program& p) {
             p.c.Image1.origin = {0, 0};
             p.sys.cursor.FollowPath({{40, 50}, {60, 70}, {80, 90}});
             p.sys.pump.At(3, [&p] { p.User([&p] { p.c.Image1.onMouseUp(MouseKey::Right); }); });
         },
         [](Program& p) { p.User([&p] { p.c.Image1.onMouseUp(MouseKey::Right); }); }, false,
         [](Program& p) {
             EXPECT_FALSE(p.app.state.DraggingStart);
             EXPECT_EQ(p.app.state.StartX, 80);
             EXPECT_EQ(p.app.state.StartY, 90);
         }},
        {"CB2", Nothing, [](Program& p) { p.User([&p] { p.c.CB2.PerformClick(); }); }, false,
         [](Program& p) { EXPECT_TRUE(p.c.CB2.Checked()); }},
        {"UseMouse", Nothing, [](Program& p) { p.User([&p] { p.c.UseMouse.PerformClick(); }); },
         false, [](Program& p) { EXPECT_TRUE(p.c.UseMouse.Checked()); }},
        {"UseMiddle", Nothing, [](Program& p) { p.User([&p] { p.c.UseMiddle.PerformClick(); }); },
         false, [](Program& p) { EXPECT_TRUE(p.c.UseMiddle.Checked()); }},
        {"CheckBox2", Nothing, [](Program& p) { p.User([&p] { p.c.CheckBox2.PerformClick(); }); },
         false, [](Program& p) { EXPECT_TRUE(p.c.CheckBox2.Checked()); }},
        {"command-list add", [](Program& p) { p.c.MSL.text = "Undo,,keys ^z"; },
         [](Program& p) { p.User([&p] { p.c.Button5.PerformClick(); }); }, false,
         [](Program& p) {
             // The list shows the entry only once the file holds it.
             EXPECT_EQ(p.c.MSL.items.size(), 3u);
         }},
        {"command-list delete", [](Program& p) { p.c.MSL.SetItemIndex(1); },
         [](Program& p) { p.User([&p] { p.c.Button6.PerformClick(); }); }, true, Nothing},
        {"shutdown",
         [](Program& p) {
             p.c.Lang.SetItemIndex(1);
             p.c.SE.SetText("20");
         },
         [](Program& p) { FormCloseQuery(p.app); }, false,
         [](Program& p) {
             // The program closes all the same.
             EXPECT_TRUE(p.c.Form.exited);
         }},
    };
    return operations;
}

class FaultInjection : public testing::TestWithParam<Operation> {
protected:
    // Runs the operation undisturbed: the file before and after, and how many replaces it made.
    void Undisturbed() {
        Program p;
        GetParam().prepare(p);
        before_ = p.m.File();
        const int attempts = p.m.store.attempts;
        GetParam().run(p);
        after_ = p.m.File();
        writes_ = p.m.store.attempts - attempts;
        ASSERT_TRUE(p.sys.dialogs.errors.empty());
        ASSERT_NE(after_, before_) << "the operation writes";
        // The file describes what memory holds.
        const Loaded reloaded = Reload(after_);
        EXPECT_TRUE(reloaded.errors.empty());
        EXPECT_TRUE(reloaded == p.Live());
    }

    // The file holds the state before or after the operation and loads without an error.
    void ExpectOldOrNew(const std::string& file, int n) {
        EXPECT_TRUE(file == before_ || file == after_)
            << "write " << n << " of " << writes_ << " left a mixture:\n"
            << file;
        EXPECT_TRUE(Reload(file).errors.empty());
    }

    std::string before_, after_;
    int writes_ = 0;
};

TEST_P(FaultInjection, RefusedWrite) {
    Undisturbed();
    for (int n = 1; n <= writes_; ++n) {
        SCOPED_TRACE("refused write " + std::to_string(n));
        Program p;
        GetParam().prepare(p);
        const Loaded live_before = p.Live();
        p.m.store.refuse_attempt = p.m.store.attempts + n;
        GetParam().run(p);
        EXPECT_EQ(p.sys.dialogs.errors, std::vector<std::string>{kWriteError});
        ExpectOldOrNew(p.m.File(), n);
        if (GetParam().all_or_nothing) {
            EXPECT_EQ(p.m.File(), before_);
            EXPECT_TRUE(p.Live() == live_before);
            EXPECT_TRUE(Reload(p.m.File()) == p.Live());
        } else {
            GetParam().after_refusal(p);
        }
    }
}

// The process ends between writing the temporary file and renaming it.
TEST_P(FaultInjection, DiesBeforeRename) {
    Undisturbed();
    for (int n = 1; n <= writes_; ++n) {
        SCOPED_TRACE("process ends in write " + std::to_string(n));
        Program p;
        GetParam().prepare(p);
        p.m.store.die_at_attempt = p.m.store.attempts + n;
        EXPECT_THROW(GetParam().run(p), ProcessDied);
        ExpectOldOrNew(p.m.File(), n);
        // The temporary file was complete: the rename would have given the state after it.
        if (n == writes_) {
            EXPECT_EQ(p.m.store.files[std::string(kFile) + ".tmp"], after_);
        }
    }
}

// The system stops a replace half-way and refuses to finish it: the file is gone, its old text
// is under the backup name and its new text under the temporary name. The write is reported as
// refused, and the next start reads the old or the new text, never the defaults.
TEST_P(FaultInjection, ReplaceStopsHalfWay) {
    Undisturbed();
    for (int n = 1; n <= writes_; ++n) {
        SCOPED_TRACE("replace stops half-way in write " + std::to_string(n));
        Program p;
        GetParam().prepare(p);
        p.m.store.halfway_attempt = p.m.store.attempts + n;
        GetParam().run(p);
        EXPECT_EQ(p.sys.dialogs.errors, std::vector<std::string>{kWriteError});

        MemoryApp next;
        next.store.files = p.m.store.files;
        next.settings.BeginSession(next.sys.clock);
        EXPECT_FALSE(next.settings.ReadOnlySession());
        ExpectOldOrNew(next.File(), n);
        if (n == writes_) {
            EXPECT_EQ(next.File(), after_);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Writes, FaultInjection, testing::ValuesIn(Operations()),
                         [](const testing::TestParamInfo<Operation>& param) {
                             // "end of a recording (Esc)" gives EndOfARecordingEsc.
                             std::string name;
                             bool word_start = true;
                             for (const char* ch = param.param.name; *ch; ++ch) {
                                 const char c = *ch;
                                 const bool lower = c >= 'a' && c <= 'z';
                                 if (lower || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
                                     name +=
                                         lower && word_start ? static_cast<char>(c - 'a' + 'A') : c;
                                     word_start = false;
                                 } else {
                                     word_start = true;
                                 }
                             }
                             return name;
                         });

}  // namespace
}  // namespace quillo
