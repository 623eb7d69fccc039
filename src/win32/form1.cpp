// TForm1, the main window: its classes, creation and destruction, the message loop with the key
// preview, and the window procedure.
#include "win32/form1.h"

#include <commctrl.h>
#include <shellapi.h>
#include <wtsapi32.h>

#include <vector>

#include "hookra/hook_protocol.h"
#include "input/excluded_programs.h"
#include "input/hook_watch.h"
#include "shell/main_form.h"
#include "win32/dpi.h"
#include "win32/guard.h"
#include "win32/resource.h"
#include "win32/wide_text.h"

namespace quillo::win32 {

namespace {

constexpr wchar_t kFormClass[] = L"TForm1";
constexpr wchar_t kApplicationClass[] = L"TApplication";
constexpr UINT kTimer2 = 2;
constexpr UINT kExcludedTimer = 3;  // the windows of the excluded programs
constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kFormExStyle = WS_EX_CONTROLPARENT;

}  // namespace

void TForm1::RegisterClasses(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &FormWindowProc<TForm1>;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kMainIcon));
    wc.hIconSm = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(kMainIcon), IMAGE_ICON, 16, 16, 0));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = kFormClass;
    RegisterClassExW(&wc);

    WNDCLASSEXW app{};
    app.cbSize = sizeof(app);
    app.lpfnWndProc = DefWindowProcW;
    app.hInstance = instance;
    app.hIcon = wc.hIcon;
    app.lpszClassName = kApplicationClass;
    RegisterClassExW(&app);

    Win32Picture::RegisterClass(instance);
    TForm2::RegisterClass(instance);
    TForm3::RegisterClass(instance);
}

TForm1::TForm1(HINSTANCE instance)
    : instance_(instance), od_(std::make_unique<Win32OpenDialog>(hwnd_)) {
    icon_ = LoadTrayIcon(instance_, kMainIcon);
    services_ = std::make_unique<Win32Services>(
        hwnd_, app_window_, [this](MSG& msg) { return PreTranslate(msg); }, icon_);
    // The program is per-monitor DPI aware (its manifest): the layout, the font and the picture
    // are in 96-dpi design units scaled to the window's DPI, and the cursor positions that
    // recording and recognition read are physical pixels, measured with the step of the
    // monitor they are on.

    app_window_ = CreateWindowExW(0, kApplicationClass, L"Quillo", WS_POPUP, 0, 0, 0, 0, nullptr,
                                  nullptr, instance_, nullptr);
    hwnd_ = CreateWindowExW(kFormExStyle, kFormClass, L"Quillo", kFormStyle, CW_USEDEFAULT,
                            CW_USEDEFAULT, kMinimumOuterSize.width, kMinimumOuterSize.height,
                            nullptr, nullptr, instance_, this);
    ErrorOwner() = hwnd_;
    dpi_ = WindowDpi(hwnd_);
    fonts_[dpi_].reset(CreateWindowFont(dpi_));
    font_ = fonts_[dpi_].get();
    tips_.Create(hwnd_);
    CreateControls();
    about_ = std::make_unique<TForm2>(instance_, hwnd_, TForm2::Links{kAuthorMail, kAuthorPage});

    app_ = std::make_unique<App>(services_->AsPlatform(), *controls_, services_->settings);
    ConnectHandlers(*app_);
    ApplyDpi(dpi_);
    PlaceAtDpi();

    DragAcceptFiles(list2_->Hwnd(), TRUE);
    // Explorer runs at medium integrity: when Quillo runs elevated, UIPI keeps a drop from it
    // unless the list lets through the drop itself and the two messages that carry its data.
    constexpr UINT kCopyGlobalData = 0x0049;  // WM_COPYGLOBALDATA, not in the headers
    for (UINT message :
         {static_cast<UINT>(WM_DROPFILES), static_cast<UINT>(WM_COPYDATA), kCopyGlobalData}) {
        ChangeWindowMessageFilterEx(list2_->Hwnd(), message, MSGFLT_ALLOW, nullptr);
    }
    // The window menu stays whole: without Move, Windows lets no one drag the window by its
    // title bar, and without Close it greys the close box.

    // When Quillo runs elevated, the shell's "TaskbarCreated" and a second start's request come
    // from processes of lower integrity, which UIPI would keep from the window.
    ChangeWindowMessageFilterEx(hwnd_, RegisterWindowMessageW(L"TaskbarCreated"), MSGFLT_ALLOW,
                                nullptr);
    ChangeWindowMessageFilterEx(hwnd_, another_start_, MSGFLT_ALLOW, nullptr);

    SetTimer(hwnd_, kTimer2, 1000, nullptr);
    SetTimer(hwnd_, kExcludedTimer, kExcludedRefreshMs, nullptr);
    // The session's lock and unlock: a stroke held at the lock has lost its release, and the
    // hooks may have been dropped while it was locked.
    WTSRegisterSessionNotification(hwnd_, NOTIFY_FOR_THIS_SESSION);
    Guarded([&] { FormCreate(*app_); });
}

TForm1::~TForm1() {
    about_.reset();
    excluded_.reset();
    if (hwnd_) {
        KillTimer(hwnd_, kTimer2);
        KillTimer(hwnd_, kExcludedTimer);
        WTSUnRegisterSessionNotification(hwnd_);
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
    if (app_window_) DestroyWindow(app_window_);
}

void TForm1::ShowFirstTime() {
    ShowWindow(hwnd_, SW_SHOW);
    // Its activation hides it again. An error box of start-up may have activated the hidden
    // window already as it closed; then showing it activates nothing, and the hide runs here.
    Guarded([&] { FormActivate(*app_); });
}

int TForm1::Run() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (PreTranslate(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

bool TForm1::PreTranslate(MSG& msg) {
    bool ours = msg.hwnd == hwnd_ || IsChild(hwnd_, msg.hwnd);
    if (!ours) return false;
    if (msg.message == WM_CHAR) {
        // Key preview: the form sees every character before the focused control.
        char key = msg.wParam < 0x80 ? static_cast<char>(msg.wParam) : '\0';
        if (key != '\0') Guarded([&] { FormKeyPress(*app_, key); });
        return false;
    }
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB && msg.hwnd != inline_editor_->Hwnd()) {
        bool back = GetKeyState(VK_SHIFT) < 0;
        HWND focus = GetFocus();
        // A combo box's edit field belongs to its combo box in the keyboard order.
        if (GetParent(focus) != hwnd_ && IsChild(hwnd_, GetParent(focus))) focus = GetParent(focus);
        if (HWND next = GetNextDlgTabItem(hwnd_, focus, back ? TRUE : FALSE)) SetFocus(next);
        return true;
    }
    return false;
}

LRESULT TForm1::Handle(UINT msg, WPARAM wp, LPARAM lp) {
    if (services_ && services_->tray.IsTaskbarCreated(msg)) {
        // The shell restarted: the icon must be added again, at the scale of now.
        RefreshTrayIcon();
        if (app_) Guarded([&] { WMTaskbarCreated(*app_); });
        return DefWindowProcW(hwnd_, msg, wp, lp);
    }
    if (!app_) return DefWindowProcW(hwnd_, msg, wp, lp);
    if (another_start_ != 0 && msg == another_start_) {
        Guarded([&] { WMAnotherStart(*app_); });
        return 0;
    }
    switch (msg) {
        case WM_COMMAND:
            OnCommand(HIWORD(wp), reinterpret_cast<HWND>(lp));
            return 0;
        case hookproto::kHookEventMessage: {
            // The time the report was posted, of the message just retrieved: whichever loop
            // took it (the main loop, a handler's pump, a message box), it says how long the
            // report waited.
            const auto posted_at = static_cast<std::uint32_t>(GetMessageTime());
            Guarded([&] {
                WMHookEvent(*app_, static_cast<std::int32_t>(wp), static_cast<std::int32_t>(lp),
                            posted_at);
            });
            return 0;
        }
        case Win32TrayIcon::kCallbackMessage:
            Guarded([&] { WMTrayIcon(*app_, static_cast<std::int32_t>(lp)); });
            return 0;
        case WM_TIMER:
            if (wp == kTimer2) {
                Guarded([&] { Timer2Timer(*app_); });
                Guarded([&] { TrayIconTick(*app_); });
            }
            if (wp == kExcludedTimer) Guarded([&] { ExcludedRefreshTick(*app_); });
            return 0;
        case WM_SYSCOMMAND: {
            bool handled = false;
            Guarded(
                [&] { handled = InterceptMinimize(*app_, static_cast<unsigned>(wp & 0xFFF0)); });
            if (handled) return 0;
            break;
        }
        case WM_ACTIVATE:
            if (LOWORD(wp) != WA_INACTIVE) Guarded([&] { FormActivate(*app_); });
            break;
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_ENDSESSION:
            // The session ends (log-off, shutdown): save and go, as on Exit, without a box.
            if (wp) Guarded([&] { FormEndSession(*app_); });
            return 0;
        case WM_SIZE:
            if (wp != SIZE_MINIMIZED) Guarded([&] { FormResize(*app_); });
            return 0;
        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MINMAXINFO*>(lp);
            const SIZE least = MinimumOuterSize();
            info->ptMinTrackSize = {least.cx, least.cy};
            return 0;
        }
        case WM_SETTINGCHANGE:
            RefreshTrayIcon();
            break;
        case WM_DISPLAYCHANGE:
            RefreshTrayIcon();
            Guarded([&] { HooksMayBeGone(*app_); });
            break;
        case WM_WTSSESSION_CHANGE:
            switch (wp) {
                case WTS_SESSION_LOCK:
                case WTS_CONSOLE_DISCONNECT:
                case WTS_REMOTE_DISCONNECT:
                    Guarded([&] { SessionLeft(*app_); });
                    break;
                case WTS_SESSION_UNLOCK:
                case WTS_CONSOLE_CONNECT:
                case WTS_REMOTE_CONNECT:
                    Guarded([&] { HooksMayBeGone(*app_); });
                    break;
                default:
                    break;
            }
            return 0;
        case WM_POWERBROADCAST:
            if (wp == PBT_APMSUSPEND) Guarded([&] { SessionLeft(*app_); });
            if (wp == PBT_APMRESUMEAUTOMATIC || wp == PBT_APMRESUMESUSPEND) {
                Guarded([&] { HooksMayBeGone(*app_); });
            }
            return TRUE;
        case WM_DPICHANGED: {
            // Moved to a monitor of another scale (or the scale changed): new fonts, then the
            // rectangle Windows suggests, whose resize lays the controls out at the new DPI.
            RefreshTrayIcon();
            ApplyDpi(HIWORD(wp));
            const RECT* r = reinterpret_cast<const RECT*>(lp);
            SetWindowPos(hwnd_, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            Guarded([&] { FormResize(*app_); });  // also when the size stayed the same
            return 0;
        }
        case WM_CLOSE:
            Guarded([&] { FormCloseQuery(*app_); });
            return 0;
        case WM_VSCROLL:
            if (reinterpret_cast<HWND>(lp) == se_->UpDown()) return 0;
            break;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            // Check boxes, radio buttons, labels and the group box on the form's face colour.
            SetBkColor(reinterpret_cast<HDC>(wp), GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        default:
            break;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

void TForm1::OnCommand(int code, HWND control) {
    const auto target = command_targets_.find(control);
    if (target != command_targets_.end()) Guarded([&] { target->second->OnCommand(code); });
}

}  // namespace quillo::win32
