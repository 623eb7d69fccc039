// A complete App on the in-memory platform, with every control, for the handler tests.
#pragma once

#include "core/app.h"
#include "testing/memory_controls.h"
#include "testing/memory_storage.h"
#include "testing/memory_system.h"

namespace quillo {

struct MemoryControls {
    MemoryButton Button1, Button2, Button3, Button4, Button5, Button6, Button7, Button8;
    MemoryListBox List1, List2;
    MemoryCheckBox CB2, UseMouse, CheckBox1, CheckBox2, CheckBox3;
    MemoryRadioButton UseLeft, UseMiddle, UseRight;
    MemorySpinEdit SE;
    MemoryPicture Image1;
    MemoryComboBox MSL, Lang;
    MemoryEdit InlineEditor;
    MemoryLabel Label1;
    MemoryPopupMenu PM, Act;
    MemoryOpenDialog OD;
    MemoryMainWindow Form;

    MainControls refs{Button1,   Button2,   Button3, Button4,  Button5, Button6,   Button7,
                      Button8,
                      List1,     List2,     CB2,     UseMouse, UseLeft, UseMiddle, UseRight,
                      CheckBox1, CheckBox2, CheckBox3, SE,      Image1,   MSL,     Lang,
                      InlineEditor, Label1, PM,     Act,       OD,      Form};

    MemoryControls() {
        RadioButton::Group({&UseLeft, &UseMiddle, &UseRight});
        SE.text = "15";
    }
};

// Owns the platform, the controls, the file and the App built on them.
struct MemoryApp {
    MemorySystem sys;
    MemoryControls controls;
    MemoryFileStore store;
    Cp1251CodePage code_page;
    SettingsFile settings{store, code_page, "gesture.ini"};
    App app{sys.AsPlatform(), controls.refs, settings};

    std::string& File() { return store.files["gesture.ini"]; }
};

}  // namespace quillo
