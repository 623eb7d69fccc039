// A main window on the in-memory platform for the shell and assignment tests: Lang holds its
// two items, SE its design value, and the handlers of this layer are wired as the Win32 layer
// wires them. The hook bridge's and the symbol engine's handlers are stood in for by
// recorders that note what start-up set off, in order, with a snapshot of the state then.
#pragma once

#include <string>
#include <vector>

#include "core/app.h"
#include "testing/memory_app.h"
#include "shell/localisation.h"
#include "shell/startup.h"
#include "shell/tray_and_fading.h"

namespace quillo {

struct ShellFixture {
    MemoryApp m;
    App& app = m.app;
    MemoryControls& c = m.controls;
    MemorySystem& sys = m.sys;
    std::vector<std::string> events;

    ShellFixture() {
        c.Lang.items = {"English", "Russian"};
        c.SE.text = "1";  // the design value
        c.CheckBox1.onClick = [this] {
            Note("CheckBox1");
            CheckBox1Click(app);
        };
        c.CheckBox2.onClick = [this] {
            Note("CheckBox2");
            CheckBox2Click(app);
        };
        c.Button4.onClick = [this] { Button4Click(app); };
        c.Lang.onChange = [this] { LangChange(app); };
        c.UseLeft.onClick = [this] { Note("UseLeft"); };
        c.UseMiddle.onClick = [this] { Note("UseMiddle"); };
        c.UseRight.onClick = [this] { Note("UseRight"); };
        c.UseMouse.onClick = [this] {
            Note(c.UseMouse.Checked() ? "UseMouse on" : "UseMouse off");
        };
        c.SE.onChange = [this] { Note("SE " + c.SE.text); };
        c.CB2.onClick = [this] { Note(c.CB2.checked ? "CB2 on" : "CB2 off"); };
    }

    void Note(const std::string& what) { events.push_back(what); }

    // The settings file's bytes, in the system's code page.
    std::string& File() { return m.File(); }
    std::string Ansi(const std::string& utf8) const { return *m.code_page.FromUtf8(utf8); }
    // Whether the file holds the line (UTF-8 text, compared in the file's code page).
    bool FileHas(const std::string& line) {
        return m.store.files.count("gesture.ini") != 0 &&
               File().find(Ansi(line) + "\r\n") != std::string::npos;
    }
};

}  // namespace quillo
