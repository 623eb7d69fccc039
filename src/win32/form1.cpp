#include "win32/form1.h"

#include <commctrl.h>
#include <shellapi.h>

#include <vector>

#include "hookra/hook_protocol.h"
#include "shell/main_form.h"
#include "win32/guard.h"
#include "win32/resource.h"
#include "win32/wide_text.h"

namespace quillo::win32 {

namespace {

constexpr wchar_t kFormClass[] = L"TForm1";
constexpr wchar_t kApplicationClass[] = L"TApplication";
constexpr UINT kTimer2 = 2;
constexpr int kMinWidth = kMinimumOuterSize.width;
constexpr int kMinHeight = kMinimumOuterSize.height;

enum ControlId : int {
    kButton1 = 101,
    kButton2,
    kButton3,
    kButton4,
    kButton5,
    kButton6,
    kButton7,
    kList1,
    kList2,
    kCB2,
    kUseMouse,
    kUseLeft,
    kUseMiddle,
    kUseRight,
    kCheckBox1,
    kCheckBox2,
    kSE,
    kSEUpDown,
    kImage1,
    kMSL,
    kLang,
    kInlineEditor,
    kLabel1,
    kGB,
};

Rect DesignBounds(const std::string& name) {
    return DesignBoundsOf(name).value_or(Rect{});
}

// The group box's four controls are children of the form, at their offsets in the box.
bool GroupChild(const std::string& name) {
    for (const auto& control : DesignLayout()) {
        if (control.name == name) return control.parent == "GB";
    }
    return false;
}

Rect OnGroupBox(const Rect& offset, const Rect& box) {
    return {box.left + offset.left, box.top + offset.top, box.left + offset.right,
            box.top + offset.bottom};
}

// The id of the form's subclasses of List1, List2 and the inline editor.
constexpr UINT_PTR kSubclassId = 1;

}  // namespace

void TForm1::RegisterClasses(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &TForm1::WndProc;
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
}

TForm1::TForm1(HINSTANCE instance)
    : instance_(instance), od_(std::make_unique<Win32OpenDialog>(hwnd_)) {
    icon_ = LoadIconW(instance_, MAKEINTRESOURCEW(kMainIcon));
    services_ = std::make_unique<Win32Services>(
        hwnd_, app_window_, [this](MSG& msg) { return PreTranslate(msg); }, icon_);
    // The program does not declare itself DPI-aware: at 150 % Windows scales the whole window,
    // so the design layout, the picture's pixels, the 20-pixel stroke steps and the cursor
    // positions that recording and recognition read all stay in one coordinate system.
    font_.reset(CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif"));

    app_window_ = CreateWindowExW(0, kApplicationClass, L"Quillo", WS_POPUP, 0, 0, 0, 0, nullptr,
                                  nullptr, instance_, nullptr);
    int x = (GetSystemMetrics(SM_CXSCREEN) - kMinWidth) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - kMinHeight) / 2;
    hwnd_ = CreateWindowExW(WS_EX_CONTROLPARENT, kFormClass, L"Quillo", WS_OVERLAPPEDWINDOW, x, y,
                            kMinWidth, kMinHeight, nullptr, nullptr, instance_, this);
    ErrorOwner() = hwnd_;
    tips_.Create(hwnd_);
    CreateControls();
    about_ = std::make_unique<TForm2>(instance_, hwnd_, font_.get(),
                                      TForm2::Links{kAuthorMail, kAuthorPage});

    app_ = std::make_unique<App>(services_->AsPlatform(), *controls_, services_->settings);
    ConnectHandlers(*app_);

    DragAcceptFiles(list2_->Hwnd(), TRUE);
    // The system menu of the window that has the taskbar button (the form's own, see
    // ShowMainWindow) keeps only what a tray program needs: it is hidden, not closed, and Exit
    // lives in the tray icon's menu.
    HMENU system_menu = GetSystemMenu(hwnd_, FALSE);
    DeleteMenu(system_menu, SC_MINIMIZE, MF_BYCOMMAND);
    DeleteMenu(system_menu, SC_RESTORE, MF_BYCOMMAND);
    DeleteMenu(system_menu, SC_CLOSE, MF_BYCOMMAND);
    DeleteMenu(system_menu, 0, MF_BYPOSITION);

    SetTimer(hwnd_, kTimer2, 1000, nullptr);
    Guarded([&] { FormCreate(*app_); });
}

TForm1::~TForm1() {
    about_.reset();
    if (hwnd_) {
        KillTimer(hwnd_, kTimer2);
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
    if (app_window_) DestroyWindow(app_window_);
}

HWND TForm1::CreateChild(const wchar_t* cls, const std::string& name, DWORD style, int id,
                         DWORD ex_style) {
    Rect r = DesignBounds(name);
    if (GroupChild(name)) r = OnGroupBox(r, DesignBounds("GB"));
    HWND h = CreateWindowExW(ex_style, cls, L"", WS_CHILD | style, r.left, r.top, r.Width(),
                             r.Height(), hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             instance_, nullptr);
    SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    by_name_[name] = h;
    return h;
}

void TForm1::CreateControls() {
    constexpr DWORD kVisible = WS_VISIBLE;
    constexpr DWORD kTab = WS_VISIBLE | WS_TABSTOP;
    // Controls without a place in the keyboard order first.
    image1_ = std::make_unique<Win32Picture>(hwnd_, DesignBounds("Image1"), kImage1);
    by_name_["Image1"] = image1_->Hwnd();
    label1_ = std::make_unique<Win32Label>(CreateChild(L"STATIC", "Label1", kVisible, kLabel1));
    CreateChild(L"BUTTON", "GB", kVisible | BS_GROUPBOX, kGB);

    // Then the keyboard order.
    button1_ =
        std::make_unique<Win32Button>(CreateChild(L"BUTTON", "Button1", kTab, kButton1), tips_);
    button2_ =
        std::make_unique<Win32Button>(CreateChild(L"BUTTON", "Button2", kTab, kButton2), tips_);
    constexpr DWORD kListStyle = kTab | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    list1_ = std::make_unique<Win32ListBox>(
        CreateChild(L"LISTBOX", "List1", kListStyle, kList1, WS_EX_CLIENTEDGE), tips_);
    button3_ =
        std::make_unique<Win32Button>(CreateChild(L"BUTTON", "Button3", kTab, kButton3), tips_);
    list2_ = std::make_unique<Win32ListBox>(
        CreateChild(L"LISTBOX", "List2", kListStyle | WS_HSCROLL, kList2, WS_EX_CLIENTEDGE), tips_);
    cb2_ = std::make_unique<Win32CheckBox>(CreateChild(L"BUTTON", "CB2", kTab | BS_CHECKBOX, kCB2),
                                           tips_);
    // Never visible: minimise performs its click.
    button4_ = std::make_unique<Win32Button>(
        CreateChild(L"BUTTON", "Button4", WS_TABSTOP, kButton4), tips_);
    // The group box's controls sit on the form itself, placed by their offsets in the box.
    use_mouse_ = std::make_unique<Win32CheckBox>(
        CreateChild(L"BUTTON", "UseMouse", kTab | BS_CHECKBOX, kUseMouse), tips_);
    use_left_ = std::make_unique<Win32RadioButton>(
        CreateChild(L"BUTTON", "UseLeft", kTab | BS_RADIOBUTTON | WS_DISABLED, kUseLeft), tips_);
    use_right_ = std::make_unique<Win32RadioButton>(
        CreateChild(L"BUTTON", "UseRight", kTab | BS_RADIOBUTTON | WS_DISABLED, kUseRight), tips_);
    use_middle_ = std::make_unique<Win32RadioButton>(
        CreateChild(L"BUTTON", "UseMiddle", kTab | BS_RADIOBUTTON, kUseMiddle), tips_);
    RadioButton::Group({use_left_.get(), use_middle_.get(), use_right_.get()});

    msl_ = std::make_unique<Win32ComboBox>(
        CreateChild(L"COMBOBOX", "MSL", kTab | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL, kMSL),
        tips_);
    SendMessageW(msl_->Hwnd(), CB_LIMITTEXT, kMaxEditLength, 0);
    button5_ =
        std::make_unique<Win32Button>(CreateChild(L"BUTTON", "Button5", kTab, kButton5), tips_);
    button6_ =
        std::make_unique<Win32Button>(CreateChild(L"BUTTON", "Button6", kTab, kButton6), tips_);
    lang_ = std::make_unique<Win32ComboBox>(
        CreateChild(L"COMBOBOX", "Lang", kTab | CBS_DROPDOWNLIST | WS_VSCROLL, kLang), tips_);
    lang_->Add("English");
    lang_->Add("Russian");

    HWND se_edit = CreateChild(L"EDIT", "SE", kTab | ES_AUTOHSCROLL, kSE, WS_EX_CLIENTEDGE);
    HWND updown = CreateWindowExW(
        0, UPDOWN_CLASSW, nullptr,
        WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
        0, 0, 0, 0, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kSEUpDown)), instance_,
        nullptr);
    SendMessageW(updown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(se_edit), 0);
    SendMessageW(updown, UDM_SETRANGE32, 1, 30);
    se_ = std::make_unique<Win32SpinEdit>(se_edit, updown, tips_);

    button7_ =
        std::make_unique<Win32Button>(CreateChild(L"BUTTON", "Button7", kTab, kButton7), tips_);
    checkbox1_ = std::make_unique<Win32CheckBox>(
        CreateChild(L"BUTTON", "CheckBox1", kTab | BS_CHECKBOX, kCheckBox1), tips_);
    checkbox2_ = std::make_unique<Win32CheckBox>(
        CreateChild(L"BUTTON", "CheckBox2", kTab | BS_CHECKBOX, kCheckBox2), tips_);

    // The one-line editor lies over List2's lines, in List2's own coordinates.
    HWND editor = CreateWindowExW(
        0, L"EDIT", L"", WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 100, 17, list2_->Hwnd(),
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kInlineEditor)), instance_, nullptr);
    SendMessageW(editor, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    SendMessageW(editor, EM_LIMITTEXT, kMaxEditLength, 0);
    inline_editor_ = std::make_unique<Win32Edit>(editor, tips_);
    // The form itself is the subclasses' reference data.
    SetWindowSubclass(editor, &TForm1::EditorProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    for (Win32ListBox* list : {list1_.get(), list2_.get()}) {
        SetWindowSubclass(list->Hwnd(), &TForm1::ListProc, kSubclassId,
                          reinterpret_cast<DWORD_PTR>(this));
    }

    // Each control runs its own handlers for the notifications it sends.
    for (Win32Control* control : std::initializer_list<Win32Control*>{
             button1_.get(), button2_.get(), button3_.get(), button4_.get(), button5_.get(),
             button6_.get(), button7_.get(), list1_.get(), list2_.get(), cb2_.get(),
             use_mouse_.get(), use_left_.get(), use_middle_.get(), use_right_.get(),
             checkbox1_.get(), checkbox2_.get(), se_.get(), msl_.get(), lang_.get()}) {
        command_targets_[control->Hwnd()] = control;
    }

    pm_ = std::make_unique<Win32PopupMenu>(hwnd_, 2, 0);
    act_ = std::make_unique<Win32PopupMenu>(hwnd_, 5, 0);

    controls_ = std::make_unique<MainControls>(MainControls{
        *button1_,   *button2_,   *button3_, *button4_,   *button5_,  *button6_,    *button7_,
        *list1_,     *list2_,     *cb2_,     *use_mouse_, *use_left_, *use_middle_, *use_right_,
        *checkbox1_, *checkbox2_, *se_,      *image1_,    *msl_,      *lang_,       *inline_editor_,
        *label1_,    *pm_,        *act_,     *od_,        *this});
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

LRESULT CALLBACK TForm1::WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<TForm1*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self) {
        if (!self->hwnd_) self->hwnd_ = hwnd;
        if (self->hwnd_ == hwnd) return self->Handle(msg, wp, lp);
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT TForm1::Handle(UINT msg, WPARAM wp, LPARAM lp) {
    if (services_ && services_->tray.IsTaskbarCreated(msg)) {
        // The shell restarted: the icon must be added again.
        if (app_) Guarded([&] { WMTaskbarCreated(*app_); });
        return DefWindowProcW(hwnd_, msg, wp, lp);
    }
    if (!app_) return DefWindowProcW(hwnd_, msg, wp, lp);
    switch (msg) {
        case WM_COMMAND:
            OnCommand(HIWORD(wp), reinterpret_cast<HWND>(lp));
            return 0;
        case hookproto::kHookEventMessage:
            Guarded([&] {
                WMHookEvent(*app_, static_cast<std::int32_t>(wp), static_cast<std::int32_t>(lp));
            });
            return 0;
        case Win32TrayIcon::kCallbackMessage:
            Guarded([&] { WMTrayIcon(*app_, static_cast<std::int32_t>(lp)); });
            return 0;
        case WM_TIMER:
            if (wp == kTimer2) Guarded([&] { Timer2Timer(*app_); });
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
            // The session ends (log-off, shutdown): save and go, as on Exit.
            if (wp) Guarded([&] { FormCloseQuery(*app_); });
            return 0;
        case WM_SIZE:
            if (wp != SIZE_MINIMIZED) Guarded([&] { FormResize(*app_); });
            return 0;
        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MINMAXINFO*>(lp);
            info->ptMinTrackSize = {kMinWidth, kMinHeight};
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

LRESULT CALLBACK TForm1::ListProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                  DWORD_PTR form) {
    if (msg == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, &TForm1::ListProc, kSubclassId);
        return DefSubclassProc(hwnd, msg, wp, lp);
    }
    return reinterpret_cast<TForm1*>(form)->HandleList(hwnd, msg, wp, lp);
}

LRESULT TForm1::HandleList(HWND list, UINT msg, WPARAM wp, LPARAM lp) {
    Win32ListBox& self = list == list1_->Hwnd() ? *list1_ : *list2_;
    Win32ListBox& other = list == list1_->Hwnd() ? *list2_ : *list1_;
    Point at{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    switch (msg) {
        case WM_VSCROLL:
            // Scrolling with a list's own scroll bar moves the other list too; the mirrored
            // message carries lParam 1 and is not mirrored back.
            if (lp == 0) {
                int pos = GetScrollPos(list, SB_VERT);
                PostMessageW(other.Hwnd(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, pos), 1);
            }
            break;
        case WM_KEYUP:
            if (self.onKeyUp) Guarded([&] { self.onKeyUp(static_cast<int>(wp)); });
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            if (self.onMouseDown) {
                MouseKey key = msg == WM_LBUTTONDOWN   ? MouseKey::Left
                               : msg == WM_RBUTTONDOWN ? MouseKey::Right
                                                       : MouseKey::Middle;
                Guarded([&] { self.onMouseDown(key, at); });
            }
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: {
            LRESULT result = DefSubclassProc(list, msg, wp, lp);
            if (self.onMouseUp) {
                MouseKey key = msg == WM_LBUTTONUP   ? MouseKey::Left
                               : msg == WM_RBUTTONUP ? MouseKey::Right
                                                     : MouseKey::Middle;
                Guarded([&] { self.onMouseUp(key, at); });
            }
            return result;
        }
        case WM_CONTEXTMENU:
            if (list == list2_->Hwnd()) {
                POINT screen{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
                if (screen.x == -1 && screen.y == -1) GetCursorPos(&screen);
                POINT client = screen;
                ScreenToClient(list, &client);
                Guarded([&] {
                    List2ContextPopup(*app_, {client.x, client.y});
                    act_->Popup({screen.x, screen.y});
                });
                return 0;
            }
            break;
        case WM_DROPFILES: {
            auto drop = reinterpret_cast<HDROP>(wp);
            UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
            std::vector<std::string> files;
            for (UINT i = 0; i < count; ++i) {
                // Whole paths, however long.
                UINT length = DragQueryFileW(drop, i, nullptr, 0);
                std::wstring name(length + 1, L'\0');
                DragQueryFileW(drop, i, name.data(), length + 1);
                name.resize(length);
                files.push_back(Narrow(name));
            }
            POINT p{};
            DragQueryPoint(drop, &p);
            DragFinish(drop);
            Guarded([&] { WMDropFiles(*app_, files, {p.x, p.y}); });
            return 0;
        }
        default:
            break;
    }
    return DefSubclassProc(list, msg, wp, lp);
}

LRESULT CALLBACK TForm1::EditorProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                    DWORD_PTR form) {
    if (msg == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, &TForm1::EditorProc, kSubclassId);
        return DefSubclassProc(hwnd, msg, wp, lp);
    }
    auto* self = reinterpret_cast<TForm1*>(form);
    if (msg == WM_CHAR && self->inline_editor_->onKeyPress) {
        char key = wp < 0x80 ? static_cast<char>(wp) : '\0';
        if (key == '\r' || key == 27) {
            Guarded([&] { self->inline_editor_->onKeyPress(key); });
            return 0;  // no beep for Enter and Esc in a one-line edit
        }
    }
    if (msg == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
    return DefSubclassProc(hwnd, msg, wp, lp);
}

std::uint32_t TForm1::Handle() const {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(hwnd_));
}

bool TForm1::IsVisible() const {
    return IsWindowVisible(hwnd_) != FALSE;
}

void TForm1::ShowMainWindow() {
    ShowWindow(hwnd_, SW_SHOW);
    ShowWindow(app_window_, SW_HIDE);  // the program's button is the form's own
}

void TForm1::HideMainWindow() {
    ShowWindow(hwnd_, SW_HIDE);
    ShowWindow(app_window_, SW_HIDE);
}

void TForm1::BringToForeground() {
    SetForegroundWindow(hwnd_);
}

Size TForm1::ClientSize() const {
    RECT r{};
    GetClientRect(hwnd_, &r);
    return {r.right, r.bottom};
}

void TForm1::SetCaption(const std::string& caption) {
    SetWindowTextW(hwnd_, Widen(caption).c_str());
}

void TForm1::SetLayered(bool layered) {
    LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_EXSTYLE);
    style = layered ? (style | WS_EX_LAYERED) : (style & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
    SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, style);
}

void TForm1::SetAlpha(std::uint8_t alpha) {
    SetLayeredWindowAttributes(hwnd_, 0, alpha, LWA_ALPHA);
}

void TForm1::SetControlBounds(const std::string& name, const Rect& bounds) {
    auto it = by_name_.find(name);
    if (it == by_name_.end()) return;
    // The label keeps the width of its text.
    UINT keep_size = it->second == label1_->Hwnd() ? SWP_NOSIZE : 0;
    SetWindowPos(it->second, nullptr, bounds.left, bounds.top, bounds.Width(), bounds.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE | keep_size);
    if (name == "GB") {
        for (const auto& control : DesignLayout()) {
            if (control.parent != "GB") continue;
            Rect r = OnGroupBox(control.bounds, bounds);
            SetWindowPos(by_name_[std::string(control.name)], nullptr, r.left, r.top, 0, 0,
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
        }
    } else if (name == "SE") {
        SendMessageW(se_->UpDown(), UDM_SETBUDDY, reinterpret_cast<WPARAM>(se_->Hwnd()), 0);
    }
}

void TForm1::ShowAbout(const std::string& heading, const std::string& mail_label,
                       const std::string& page_label) {
    about_->ShowModal(heading, mail_label, page_label);
}

void TForm1::Close() {
    SendMessageW(hwnd_, WM_CLOSE, 0, 0);
}

void TForm1::ExitProcess() {
    ::ExitProcess(0);
}

}  // namespace quillo::win32
