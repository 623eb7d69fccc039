// The notification-area icon and its menu, the hide on minimise, and the fades of the main
// window on systems with layered windows.
#pragma once

#include <cstdint>

#include "core/app.h"

namespace quillo {

inline constexpr std::int32_t kFadeTime = 1000;  // ms, the length of every fade
// FadeMode while fading is switched on and off. Any system with major version 5 or later has
// layered windows and can fade; on older ones FadeMode keeps the version and CheckBox2 is off.
inline constexpr std::int32_t kFadeOn = 5;
inline constexpr std::int32_t kFadeOff = 4;
inline constexpr std::int32_t kFirstFadingVersion = 5;

// The icon's mouse messages that WMTrayIcon acts on.
inline constexpr int kTrayLeftButtonDown = 513;          // WM_LBUTTONDOWN
inline constexpr int kTrayRightButtonDown = 516;         // WM_RBUTTONDOWN
inline constexpr unsigned kSysCommandMinimize = 0xF020;  // SC_MINIMIZE

// WM_TRAYICON: a left press restores a hidden window (fading in when on); a right press
// brings the window to the front and opens PM at the cursor. Everything else does nothing.
void WMTrayIcon(App& app, int lParam);

// The icon is tried again every kTrayRetryEvery ms for kTrayRetryFor ms after the shell refused
// it (at log-on the shell may not be ready yet, or it is too busy to answer in time).
inline constexpr std::uint32_t kTrayRetryEvery = 2000;
inline constexpr std::uint32_t kTrayRetryFor = 60000;

// The start-up step that adds the icon; from then on the icon exists until shutdown. When the
// shell refuses it, the retries begin (TrayIconTick makes them).
void AddTrayIcon(App& app);

// Every second: the next attempt of an icon the shell refused, when one is due.
void TrayIconTick(App& app);

// "TaskbarCreated": the shell came back, the icon is added again (retried as at start-up).
// Before start-up has added it (the shell restarting while start-up still reads the settings),
// nothing: an icon then could show the window, and start a recording, before the symbols are
// loaded.
void WMTaskbarCreated(App& app);

// Quillo was started again while it runs: the running one's window comes forward (shown as by
// a left click on the icon when hidden), for the icon may sit unseen in the overflow area.
void WMAnotherStart(App& app);

// WM_SYSCOMMAND: minimise performs Button4's click (hide with a fade) and is then handled;
// true when the command was taken, false when the window's default processing must run.
bool InterceptMinimize(App& app, unsigned command);

// Alpha from 0 up to 255 over kFadeTime, pumping messages on every pass; List1 is disabled
// meanwhile. Called only while FadeMode is kFadeOn.
void FadeIn(App& app);

// When fading is on, alpha from 255 down to 0 over kFadeTime without pumping; in every case
// the window is hidden afterwards.
void FadeOut(App& app);

void Button4Click(App& app);   // the hide with a fade
void Restore1Click(App& app);  // PM "Restore"
// PM "Exit": stops every loop through its flags, then asks the window to close, which runs
// FormCloseQuery.
void Exit1Click(App& app);

// Fading on: layered style, alpha 255 once start-up has finished (0 during it), FadeMode 5.
// Off: no layered style, FadeMode 4. Either way "Fade" is written.
void CheckBox2Click(App& app);

// The two fading steps of start-up, run right after FadeMode took the system's major version.
// Step 1: a system that can fade makes the window layered and fully transparent; any other
// disables CheckBox2 and leaves it off.
void FadingSetupLayered(App& app);
// Step 2: a system that can fade reads "Fade" into CheckBox2 (whose click handler switches
// fading on); when it is off, the layered style goes again and FadeMode becomes 4.
void FadingSetupRead(App& app);

}  // namespace quillo
