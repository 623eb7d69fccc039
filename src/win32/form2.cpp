/*
 * Runs a modal box with two clickable links, using one window that lasts as long as its object.
 * The constructor creates the window and its controls once, hidden, and needs the window class
 * registered beforehand. Each ShowModal sets the texts, fits fonts and layout to the target
 * monitor, and enters a modal loop tied to open_, which Handle clears to close the box. dpi_ and
 * the three fonts link the steps: ApplyDpi sets them and Layout measures with them, so ApplyDpi
 * has to come first. Clicks on the link labels reach Handle as WM_COMMAND and are opened through
 * the shell.
 */
#include "win32/form2.h"

#include <shellapi.h>

#include <algorithm>

#include "platform/geometry.h"
#include "win32/dialog_place.h"
#include "win32/dpi.h"
#include "win32/guard.h"
#include "win32/wide_text.h"

namespace quillo::win32 {

namespace {

constexpr wchar_t kClassName[] = L"TForm2";
// The same value as IDOK, so Enter handled the dialog way and a click on the button arrive as one
// command.
constexpr int kOkId = 1;
constexpr int kMailId = 3;
constexpr int kPageId = 5;

}  // namespace

void TForm2::RegisterClass(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &FormWindowProc<TForm2>;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);
}

TForm2::TForm2(HINSTANCE instance, HWND owner, Links links)
    : instance_(instance), links_(std::move(links)), owner_(owner) {
    // The place and size here are provisional, as Layout and CentreIn replace them before the box
    // is shown. The object's pointer travels as the creation parameter.
    hwnd_ = CreateWindowExW(WS_EX_DLGMODALFRAME, kClassName, L"About: Quillo",
                            WS_POPUP | WS_CAPTION | WS_SYSMENU, 192, 110, 418, 231, owner_, nullptr,
                            instance_, this);
    // Each child starts as a 10 by 10 square at the corner and gets its real place from Layout.
    // For a child window the menu argument carries the control id.
    auto make = [&](const wchar_t* cls, DWORD style, int id) {
        return CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, hwnd_,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_,
                               nullptr);
    };
    button1_ = make(L"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, kOkId);
    SetWindowTextW(button1_, L"Ok");
    label1_ = make(L"STATIC", SS_CENTER, 0);
    label2_ = make(L"STATIC", 0, 0);
    // Without SS_NOTIFY a static control reports no clicks, and the link would do nothing.
    label3_ = make(L"STATIC", SS_NOTIFY, kMailId);
    label4_ = make(L"STATIC", 0, 0);
    label5_ = make(L"STATIC", SS_NOTIFY, kPageId);
    // The two addresses stay the same for the life of the box; the other labels get their texts at
    // each ShowModal.
    SetWindowTextW(label3_, Widen(links_.mail_address).c_str());
    SetWindowTextW(label5_, Widen(links_.page_address).c_str());
    ApplyDpi(WindowDpi(hwnd_));
}

void TForm2::ApplyDpi(UINT dpi) {
    dpi_ = dpi;
    ScopedGdiObject<HFONT> font(CreateWindowFont(dpi));
    LOGFONTW lf{};
    GetObjectW(font.get(), sizeof(lf), &lf);
    lf.lfWeight = FW_BOLD;
    ScopedGdiObject<HFONT> bold(CreateFontIndirectW(&lf));
    // The same description serves for both variants, so the weight must go back to normal before
    // the underlined font is made, or the links would be bold too.
    lf.lfWeight = FW_NORMAL;
    lf.lfUnderline = TRUE;
    ScopedGdiObject<HFONT> underlined(CreateFontIndirectW(&lf));
    auto set = [](HWND control, HFONT f) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(f), TRUE);
    };
    for (HWND plain : {button1_, label2_, label4_}) set(plain, font.get());
    set(label1_, bold.get());
    set(label3_, underlined.get());
    set(label5_, underlined.get());
    // The controls use the new fonts now; the old ones can go.
    font_ = std::move(font);
    bold_ = std::move(bold);
    underlined_ = std::move(underlined);
}

TForm2::~TForm2() {
    if (hwnd_) {
        // DestroyWindow sends messages while it runs. Clearing the pointer first keeps them from
        // being tied to an object that is already being destroyed. The fonts are members and go
        // only after this body, when the controls are gone.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

// Needs the fonts and dpi_ from ApplyDpi and the label texts already set, because it measures the
// texts to size the labels.
void TForm2::Layout() {
    // The box's design size and places are pixels at 96 dpi.
    auto px = [&](int units) { return DesignToPixels(units, dpi_); };
    // Resized first, since the client width read next sets where the heading wraps. These 418 by
    // 231 units include the frame.
    SetWindowPos(hwnd_, nullptr, 0, 0, px(418), px(231),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client{};
    GetClientRect(hwnd_, &client);
    // Label1 spans the top and grows downwards with its text.
    ScopedWindowDC dc(hwnd_);
    RECT measure{0, 0, client.right, 0};
    {
        ScopedSelect bold(dc.get(), bold_.get());
        int len = GetWindowTextLengthW(label1_);
        std::wstring text(static_cast<size_t>(len) + 1, L'\0');
        GetWindowTextW(label1_, text.data(), len + 1);
        // DT_CALCRECT draws nothing; it only extends the rectangle's bottom to the height of the
        // wrapped text.
        DrawTextW(dc.get(), text.c_str(), len, &measure, DT_CALCRECT | DT_CENTER | DT_WORDBREAK);
    }
    auto width_of = [&](HWND label, HFONT f) {
        ScopedSelect font(dc.get(), f);
        int n = GetWindowTextLengthW(label);
        std::wstring t(static_cast<size_t>(n) + 1, L'\0');
        GetWindowTextW(label, t.data(), n + 1);
        SIZE size{};
        GetTextExtentPoint32W(dc.get(), t.c_str(), n, &size);
        return size;
    };
    // Each label is measured in the font it is drawn with. The link labels end up as large as
    // their text, so only the text itself reacts to the mouse.
    SIZE s2 = width_of(label2_, font_.get()), s3 = width_of(label3_, underlined_.get()),
         s4 = width_of(label4_, font_.get()), s5 = width_of(label5_, underlined_.get());
    // An empty or short heading still gets 13 units of height. The two rows below are fixed at 112
    // and 128 units, which at 144 dpi means 168 and 192 pixels.
    MoveWindow(label1_, 0, 0, client.right, std::max<int>(px(13), measure.bottom), TRUE);
    MoveWindow(label2_, 0, px(112), s2.cx, s2.cy, TRUE);
    MoveWindow(label3_, px(80), px(112), s3.cx, s3.cy, TRUE);
    MoveWindow(label4_, 0, px(128), s4.cx, s4.cy, TRUE);
    MoveWindow(label5_, px(80), px(128), s5.cx, s5.cy, TRUE);
    MoveWindow(button1_, px(176), px(160), px(75), px(25), TRUE);
}

void TForm2::Place() {
    const RECT work = DialogWorkArea(owner_);
    // The fonts follow the target monitor before the box is on it. Layout then gives the size that
    // centring needs.
    ApplyDpi(WorkAreaDpi(work));
    Layout();
    CentreIn(hwnd_, work);
    // Windows gives the box the DPI of the monitor it is now on: should it still say otherwise
    // (the move's WM_DPICHANGED has not come, as for a hidden window), lay it out once more.
    const UINT now = WindowDpi(hwnd_);
    if (now != dpi_) {
        ApplyDpi(now);
        Layout();
        CentreIn(hwnd_, work);
    }
}

void TForm2::ShowModal(const std::string& heading, const std::string& mail_label,
                       const std::string& page_label) {
    // The texts must be in place before Place, whose layout measures them.
    SetWindowTextW(label1_, Widen(heading).c_str());
    SetWindowTextW(label2_, Widen(mail_label).c_str());
    SetWindowTextW(label4_, Widen(page_label).c_str());
    Place();

    EnableWindow(owner_, FALSE);
    ShowWindow(hwnd_, SW_SHOW);
    SetFocus(button1_);
    // Set before the loop starts; Ok, Esc and the close button all end the box by clearing it in
    // Handle.
    open_ = true;
    RunModal(hwnd_, owner_, open_);
}

void TForm2::Label3Click() {
    std::wstring target = Widen("mailto:" + links_.mail_address);
    ShellExecuteW(hwnd_, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void TForm2::Label5Click() {
    // The temporary wide string lives until the whole call has returned, so its pointer stays
    // valid throughout.
    ShellExecuteW(hwnd_, L"open", Widen(links_.page_address).c_str(), nullptr, nullptr,
                  SW_SHOWNORMAL);
}

LRESULT TForm2::Handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_COMMAND:
            switch (LOWORD(wp)) {
                case kOkId:
                case IDCANCEL:
                    open_ = false;
                    return 0;
                case kMailId:
                    Guarded([&] { Label3Click(); });
                    return 0;
                case kPageId:
                    Guarded([&] { Label5Click(); });
                    return 0;
                default:
                    break;
            }
            break;
        // Not passed on, because DefWindowProc would destroy the window, which is needed for the
        // next ShowModal.
        case WM_CLOSE:
            open_ = false;
            return 0;
        case WM_DPICHANGED: {
            // Dragged to a monitor of another scale, or the scale changed: new fonts and the
            // place Windows suggests, then the layout at the new DPI.
            ApplyDpi(HIWORD(wp));
            const RECT* r = reinterpret_cast<const RECT*>(lp);
            // The suggested rectangle settles the position; Layout then sets the size again
            // without moving the box.
            SetWindowPos(hwnd_, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            Layout();
            return 0;
        }
        case WM_CTLCOLORSTATIC: {
            HWND control = reinterpret_cast<HWND>(lp);
            HDC dc = reinterpret_cast<HDC>(wp);
            // The text is drawn without a background of its own, over the same brush the window
            // class uses. That is a system brush and must not be deleted.
            SetBkMode(dc, TRANSPARENT);
            if (control == label3_ || control == label5_) SetTextColor(dc, RGB(0, 0, 255));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        case WM_SETCURSOR: {
            // wParam names the window under the pointer, and the labels pass this message to their
            // parent first. Returning TRUE keeps them from setting the arrow again.
            HWND over = reinterpret_cast<HWND>(wp);
            if (over == label3_ || over == label5_) {
                SetCursor(LoadCursorW(nullptr, IDC_HAND));
                return TRUE;
            }
            break;
        }
        default:
            break;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace quillo::win32
