/*
 * Ties the events of the main window's controls and of its two menus to the functions that carry
 * them out. Each handler only passes the App on, with the key, point or item where the function
 * needs it, so the behaviour itself lies in those functions. The menus report the position of the
 * clicked item, which is translated into a call here.
 */
#include "shell/main_form.h"

namespace quillo {

void ConnectHandlers(App& app) {
    MainControls& ui = app.ui;
    // Every handler keeps a copy of this pointer, so the App must stay at its address for as long
    // as a control can raise an event.
    App* a = &app;

    ui.Button1.onClick = [a] { Button1Click(*a); };
    ui.Button2.onClick = [a] { Button2Click(*a); };
    ui.Button3.onClick = [a] { Button3Click(*a); };
    ui.Button4.onClick = [a] { Button4Click(*a); };
    ui.Button5.onClick = [a] { Button5Click(*a); };
    ui.Button6.onClick = [a] { Button6Click(*a); };
    ui.Button7.onClick = [a] { Button7Click(*a); };
    ui.Button8.onClick = [a] { ExcludedProgramsClick(*a); };

    ui.List1.onClick = [a] { List1Click(*a); };
    ui.List1.onDblClick = [a] { List1DblClick(*a); };
    ui.List1.onKeyUp = [a](int key) { List1KeyUp(*a, key); };
    ui.List2.onDblClick = [a] { List2DblClick(*a); };
    // The press passes on neither button nor point; the release below passes both.
    ui.List2.onMouseDown = [a](MouseKey, Point) { List2MouseDown(*a); };
    ui.List2.onMouseUp = [a](MouseKey key, Point p) { List2MouseUp(*a, key, p); };

    ui.CB2.onClick = [a] { CB2Click(*a); };
    ui.UseMouse.onClick = [a] { UseMouseClick(*a); };
    ui.UseLeft.onClick = [a] { UseLeftClick(*a); };
    ui.UseMiddle.onClick = [a] { UseMiddleClick(*a); };
    ui.UseRight.onClick = [a] { UseRightClick(*a); };
    ui.CheckBox1.onClick = [a] { CheckBox1Click(*a); };
    ui.CheckBox2.onClick = [a] { CheckBox2Click(*a); };
    ui.CheckBox3.onClick = [a] { CheckBox3Click(*a); };

    ui.SE.onChange = [a] { SEChange(*a); };
    ui.Image1.onDblClick = [a] { Image1DblClick(*a); };
    ui.Image1.onMouseUp = [a](MouseKey key) { Image1MouseUp(*a, key); };
    ui.Lang.onChange = [a] { LangChange(*a); };
    ui.InlineEditor.onKeyPress = [a](char key) { EKP(*a, key); };

    // Uses the same position constants as the captions in LangChange and ExcludeMenuItems, so a
    // caption and its action stay together. Any other position does nothing.
    ui.PM.onItemClick = [a](int item) {
        if (item == kTrayRestore) Restore1Click(*a);
        if (item == kTrayExcludeFront) ExcludeFrontClick(*a);
        if (item == kTrayExcludedPrograms) ExcludedProgramsClick(*a);
        if (item == kTrayExit) Exit1Click(*a);
    };
    // Positions in the order in which LangChange captions them, N1 to N5: item 0 is "File" and
    // item 4 "Link".
    ui.Act.onItemClick = [a](int item) {
        switch (item) {
            case 0:
                N1Click(*a);
                break;
            case 1:
                N2Click(*a);
                break;
            case 2:
                N3Click(*a);
                break;
            case 3:
                N4Click(*a);
                break;
            case 4:
                N5Click(*a);
                break;
            default:
                break;
        }
    };
}

}  // namespace quillo
