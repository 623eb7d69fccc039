// The main window's events, joined to their handlers. The window layer (Win32, or the
// in-memory one of the tests) calls ConnectHandlers once after creating the controls; the
// events of the form itself it calls directly: FormCreate, FormActivate, FormResize,
// FormKeyPress, FormCloseQuery, WMHookEvent, WMTrayIcon, WMTaskbarCreated, InterceptMinimize,
// Timer2Timer, List2ContextPopup (before the menu Act opens) and WMDropFiles.
#pragma once

#include "commands/assignment.h"
#include "commands/command_list.h"
#include "core/app.h"
#include "input/hook_bridge.h"
#include "shell/about.h"
#include "shell/excluded_dialog.h"
#include "shell/localisation.h"
#include "shell/main_form_layout.h"
#include "shell/startup.h"
#include "shell/tray_and_fading.h"
#include "symbols/deletion.h"
#include "symbols/recogniser.h"
#include "symbols/recorder.h"
#include "symbols/symbol_view.h"
#include "symbols/trail.h"

namespace quillo {

void ConnectHandlers(App& app);

}  // namespace quillo
