#include "shell/startup.h"

#include <optional>
#include <utility>
#include <string>

#include "core/dispatch.h"
#include "input/excluded_programs.h"
#include "platform/framework_error.h"
#include "shell/about.h"
#include "shell/localisation.h"
#include "shell/main_form_layout.h"
#include "shell/startup_lists.h"
#include "shell/tray_and_fading.h"
#include "storage/number_syntax.h"
#include "storage/settings_keys.h"
#include "symbols/trail.h"

namespace quillo {

namespace {

// "MB" 1, 2 or 3 selects a gesture button; the radio button's click handler writes "MB" back.
void SelectStoredMouseButton(App& app, std::int32_t code) {
    switch (code) {
        case 1:
            app.ui.UseLeft.SetChecked(true);
            break;
        case 2:
            app.ui.UseMiddle.SetChecked(true);
            break;
        case 3:
            app.ui.UseRight.SetChecked(true);
            break;
        default:
            break;
    }
}

// A step whose handler fails (a refused settings write, a scale that is no number) shows its
// error and start-up goes on: a program that stopped half-way would be left without its tray
// icon and hooks, out of the user's reach.
template <typename Fn>
void Step(App& app, Fn&& step) {
    Dispatch(app.sys.dialogs, std::forward<Fn>(step));
}

}  // namespace

void FormCreate(App& app) {
    MainControls& ui = app.ui;
    SessionState& state = app.state;
    SettingsFile& settings = app.settings;

    state.Initialised = false;
    // "TaskbarCreated" and the two lists' scroll procedures: set up by the Win32 layer.

    // The executable's folder becomes the current directory, so ".\gesture.ini" is the file
    // beside the executable.
    app.sys.process.ChangeDirectory(app.sys.process.ExecutableDir());
    // A file that another program holds for a moment is waited for; one that cannot be read
    // makes the session read-only, so that defaults never take the place of what it holds.
    settings.BeginSession(app.sys.clock);

    // An existing autostart value is written again (CheckBox1Click), following a moved program.
    Step(app, [&] {
        if (app.sys.autostart.Exists()) ui.CheckBox1.SetChecked(true);
    });

    // The inline editor window inside List2: created hidden by the Win32 layer.
    ui.InlineEditor.SetVisible(false);

    app.sys.hooks.SetMainWindow(ui.Form.Handle());
    app.sys.hooks.SetFullScreen(0);

    state.FadeMode = app.sys.process.SystemMajorVersion();

    // List2 as a drop target: the Win32 layer.
    ui.Form.SetCaption(MainCaption());

    state.SegmentClick = false;

    // From here on the settings are read; the handlers they set off write settings back.
    state.LanguageIndex = 0;
    FadingSetupLayered(app);
    Step(app, [&] { FadingSetupRead(app); });

    if (settings.ReadText(keys::kMain, keys::kLanguage, "English") == "English") {
        ui.Lang.SetItemIndex(0);
    } else {
        ui.Lang.SetItemIndex(1);
        state.LanguageIndex = 1;
    }
    LangChange(app);

    Step(app, [&] {
        SelectStoredMouseButton(app, settings.ReadNumber(keys::kMain, keys::kMouseButton, 0));
    });
    Step(app,
         [&] { ui.UseMouse.SetChecked(settings.ReadFlag(keys::kMain, keys::kUseMouse, false)); });

    state.StartX = settings.ReadNumber(keys::kMain, keys::kStartX, 0);
    state.StartY = settings.ReadNumber(keys::kMain, keys::kStartY, 0);
    Step(app, [&] { ui.SE.SetText(settings.ReadText(keys::kMain, keys::kScale, "15")); });
    Step(app, [&] {
        ui.CB2.SetChecked(settings.ReadText(keys::kMain, keys::kExactRecording, "no") == "yes");
    });
    Step(app, [&] { TrailSetupRead(app); });

    AddTrayIcon(app);

    const Size picture = ui.Image1.ClientSize();
    state.ImageRect = {0, 0, picture.width, picture.height};
    state.ExeDir = app.sys.process.ExecutableDir();

    LoadCommandList(settings, ui.MSL, app.sys.dialogs);
    LoadSymbols(settings, app.table, ui.List1, ui.List2, app.sys.dialogs);
    UpdateList2Extent(app);
    Step(app, [&] { LoadExcludedPrograms(app); });
    // A file that is there but could not be read is told about once; it is left as it is.
    Step(app, [&] { settings.ReportReadFailure(); });

    app.sys.hooks.InstallHook();
    state.Initialised = true;
}

void FormCloseQuery(App& app) {
    // One close at a time: a request that comes while the first one's error box is open (Exit
    // again, the system's own close) changes nothing, and the first one ends the program.
    if (app.Closing) return;
    app.Closing = true;
    HideTrail(app);

    // What is saved, taken before anything goes: the selected language (by its name, never a
    // text that a control being torn down hands back) and the scale the box holds.
    const int item = app.ui.Lang.ItemIndex();
    std::string language;
    if (item >= 0) {
        language = app.ui.Lang.Item(item);
        if (language != kLanguageNames[0] && language != kLanguageNames[1]) {
            language = kLanguageNames[app.state.LanguageIndex == 0 ? 0 : 1];
        }
    }
    const std::optional<std::int32_t> scale = ParseInteger(app.ui.SE.Text());

    app.sys.hooks.UnInstallHook();
    app.sys.hooks.UnInstallHookKB();

    app.state.Stopped = true;
    app.state.Playing = false;
    app.state.DraggingStart = false;

    const auto save = [&] {
        // One replace: the file holds both settings as they were or as they are now.
        SettingsFile::Batch batch(app.settings);
        if (!language.empty()) app.settings.WriteText(keys::kMain, keys::kLanguage, language);
        // A scale box that holds no whole number keeps what is stored, and the program closes.
        if (scale) app.settings.WriteNumber(keys::kMain, keys::kScale, *scale);
        batch.Commit();
    };
    if (app.SessionEnding) {
        try {
            save();
        } catch (const FrameworkError&) {
            // The session is ending: the file keeps what it held, and no box holds it up.
        }
    } else {
        // A refused write shows its error; the program still closes (its hooks are gone).
        Step(app, save);
    }

    app.sys.tray.Remove();
    app.ui.Form.ExitProcess();
}

void FormEndSession(App& app) {
    app.SessionEnding = true;
    if (app.Closing) {
        // A close waits on its error box: its save has been refused already.
        app.sys.tray.Remove();
        app.ui.Form.ExitProcess();
        return;
    }
    FormCloseQuery(app);
}

void CheckBox1Click(App& app) {
    if (app.ui.CheckBox1.Checked()) {
        app.sys.autostart.Enable();
    } else {
        app.sys.autostart.Disable();
    }
}

}  // namespace quillo
