// What every handler of the main window shares: the system, the controls, the symbol table,
// the session flags and the settings file. Handlers are free functions named after their
// control and event (Button1Click, List2DblClick, ...) that take the App.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/session_state.h"
#include "model/trail_path.h"
#include "model/symbol_table.h"
#include "platform/controls.h"
#include "platform/system.h"
#include "storage/exclude_list.h"
#include "storage/settings_file.h"

namespace quillo {

// The main window's controls, by their names on the form.
struct MainControls {
    Button& Button1;  // start/stop recognition
    Button& Button2;  // record
    Button& Button3;  // delete symbol
    Button& Button4;  // hide (never visible)
    Button& Button5;  // add to the command list
    Button& Button6;  // delete from the command list
    Button& Button7;  // about
    Button& Button8;  // the excluded programs' dialog
    ListBox& List1;   // symbol numbers
    ListBox& List2;   // command display texts
    CheckBox& CB2;    // exact recording
    CheckBox& UseMouse;
    RadioButton& UseLeft;
    RadioButton& UseMiddle;
    RadioButton& UseRight;
    CheckBox& CheckBox1;  // autostart
    CheckBox& CheckBox2;  // fading
    CheckBox& CheckBox3;  // trail
    SpinEdit& SE;         // symbol scale
    Picture& Image1;      // symbol view
    ComboBox& MSL;        // command list
    ComboBox& Lang;       // language
    Edit& InlineEditor;   // one-line editor over List2
    Label& Label1;        // "Symbol Scale:"
    PopupMenu& PM;        // tray menu
    PopupMenu& Act;       // List2 menu
    OpenDialog& OD;
    MainWindow& Form;  // the main window itself
};

struct App {
    App(Platform platform, MainControls& controls, SettingsFile& settings_file)
        : sys(platform), ui(controls), settings(settings_file) {}

    Platform sys;
    MainControls& ui;
    SettingsFile& settings;
    SymbolTable table;
    SessionState state;
    // Recognition progress: how many directions of each symbol have been matched.
    std::array<std::int32_t, kMaxSymbols> Progress{};
    // List2's tag: the line the last left click selected, -1 after the file route or after a
    // mouse press that closed the inline editor, -2 at start.
    std::int32_t List2Tag = -2;
    // The window messages of the chosen gesture button; all 0 until a button is chosen.
    struct {
        std::uint32_t DownMsg = 0, NcDownMsg = 0, UpMsg = 0, NcUpMsg = 0;
    } GestureButton;
    // The number of the first move on the pointer's path that the running recording or
    // recognition has not read yet (symbols/pointer_walk.h).
    std::uint32_t PathNext = 0;
    // The time of the last move on the path that a pass read as polled (once PathTimed).
    std::uint32_t PathTime = 0;
    bool PathTimed = false;
    // A recording loop of Button2Click runs (from its start until its controls are restored).
    bool Recording = false;
    // Gesture input is suspended because Shift is held; only its release ends that.
    bool SuspendedByShift = false;
    // The foreground window that the last bounce made foreground again.
    WindowId BouncedForeground = 0;
    // The close handler has begun; the process ends when it is done.
    bool Closing = false;
    // The user's session is ending (log-off, shutdown): nobody is left to answer a box.
    bool SessionEnding = false;
    // The shell refused the notification-area icon: it is tried again for a while.
    struct {
        bool pending = false;
        std::uint32_t since = 0;     // tick count of the refusal that began the retries
        std::uint32_t last_try = 0;  // tick count of the last attempt
    } TrayRetry;
    // Start-up has added the notification-area icon.
    bool TrayIconAdded = false;
    // The trail of a stroke is shown ("Trail" is not "0").
    bool TrailOn = true;
    // Set while a press of the gesture button starts a recognition, so that its loop knows a
    // stroke is being drawn (and not that Button1 was clicked).
    bool StrokeFromPress = false;
    // The programs where the gesture button stays the program's own, as section "Exclude" of
    // the file holds them.
    std::vector<std::string> ExcludedPrograms;
    // Whether that list is the file's: false after a read at start-up that failed.
    bool ExcludedListRead = false;
    // What the hook library was last given of their windows.
    ExcludedWindows ExcludedShared;
    // The last program the user had in front, other than Quillo, the desktop and the taskbar:
    // the one the tray's "Exclude" item names (the click on the tray icon puts the taskbar in
    // front).
    struct {
        bool known = false;
        ProgramImage image;
        WindowId window = 0;  // the foreground window when the windows were last looked at
    } ProgramInFront;
    // The library has reported a press of the gesture button (it swallowed it) and not yet its
    // release nor that the release was lost.
    bool PressHeld = false;
    // A recognition that a press began runs and waits for the release.
    bool PressedStroke = false;
    // That stroke's release is lost: it ends at the next pass and launches nothing.
    bool StrokeLost = false;
    // That stroke's release has come, and its report's handler pumps before it ends the stroke:
    // input the hooks miss meanwhile (a hook dropped after the release) cannot lose it.
    bool ReleaseInHand = false;
    // The last time the hooks were put in again, and the latest event they had seen then: while
    // they see nothing newer, more unseen input is no dropped hook (an elevated window in front).
    struct {
        bool done = false;
        std::uint32_t seen = 0;
    } Reinstalled;
    // The trail of the stroke being drawn.
    struct {
        TrailPath path;
        bool following = false;  // the running recognition began with a press
        bool shown = false;      // the trail window is up
        bool complete = false;   // the colour it shows: a symbol would fire on release
        std::uint32_t updated_at = 0;  // tick count of the last update of the window
        int label_of = -1;       // the symbol whose command the label names, -1 for none
        std::string label_from;  // that command, as it was when the label was made
        std::string label;
    } Trail;
};

// Takes the trail of a stroke off the screen and stops it following: at the stroke's end, and at
// once whenever gestures stop (switched off, suspended) or the program closes, so that no box
// and no later pass finds it there.
inline void HideTrail(App& app) {
    app.Trail.following = false;
    if (app.Trail.shown) app.sys.trail.Hide();
    app.Trail.shown = false;
}

}  // namespace quillo
