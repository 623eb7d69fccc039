/*
 * Carries out the form's control interfaces by sending messages to standard windows, widening text
 * on the way in and narrowing it on the way out. Items, selection and text live in the windows
 * themselves, so getters ask afresh each time. Notifications come back through OnCommand, which
 * turns their codes into the callbacks that are set. The controls share one tooltip window by
 * reference, and hints given before it is created are dropped. The popup menu and the file dialog
 * instead block until the user has chosen or dismissed them.
 */
#include "win32/win32_controls.h"

#include <commctrl.h>
#include <commdlg.h>

#include <vector>

#include "storage/number_syntax.h"
#include "win32/scoped_handle.h"
#include "win32/wide_text.h"

namespace quillo::win32 {

namespace {

// The size of `text` in the font of control `hwnd`.
SIZE TextExtent(HWND hwnd, const std::wstring& text) {
    // A window DC starts out with the system font, so the control's own font is selected before
    // measuring. The selection is declared after the DC and so is destroyed before it.
    ScopedWindowDC dc(hwnd);
    ScopedSelect font(dc.get(), reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

}  // namespace

void Tooltips::Create(HWND owner) {
    tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
    // A maximum width also lets the tooltip break into lines; without one, a long hint would be a
    // single line of any length.
    SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, 400);
}

void Tooltips::Set(HWND control, const std::string& hint) {
    if (!tip_) return;
    std::wstring text = Widen(hint);
    TOOLINFOW info{};
    info.cbSize = sizeof(info);
    // The tool's id is the control's window handle, and the tooltip subclasses that control to see
    // its mouse messages, so no message loop has to relay them.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = GetParent(control);
    info.uId = reinterpret_cast<UINT_PTR>(control);
    info.lpszText = text.data();
    // A tool is known by its parent window and id together. Zero means this control has none yet,
    // so the first hint adds one and later hints take the other branch.
    if (!SendMessageW(tip_, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info))) {
        info.lpszText = text.data();
        SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    } else {
        info.lpszText = text.data();
        SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
    }
}

void Tooltips::SetDpi(UINT dpi) {
    if (!tip_) return;
    using ForDpiFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
    // Looked up by name rather than linked, so the program still starts where user32 lacks the
    // function. The static keeps the answer, null included, for later calls.
    static const auto for_dpi = reinterpret_cast<ForDpiFn>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SystemParametersInfoForDpi")));
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!for_dpi || !for_dpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi)) {
        // Before Windows 10 1607: the session's metrics, which are the only DPI there.
        if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) return;
    }
    ScopedGdiObject<HFONT> font(CreateFontIndirectW(&metrics.lfStatusFont));
    if (!font.get()) return;
    // WM_SETFONT does not hand over ownership: the tooltip goes on using this handle, so font_
    // must keep it alive. The early returns above leave the former font in place.
    SendMessageW(tip_, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    font_ = std::move(font);  // the old font goes once the control no longer uses it
}

std::string Win32Control::WindowText() const {
    // The reported length excludes the null and may be larger than the real text, so the count
    // actually copied sets the final size. For "abc" the buffer holds 4 characters and is cut back
    // to 3.
    int n = GetWindowTextLengthW(hwnd_);
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    n = GetWindowTextW(hwnd_, text.data(), n + 1);
    text.resize(static_cast<size_t>(n));
    return Narrow(text);
}

void Win32Control::SetWindowTextUtf8(const std::string& text) {
    SetWindowTextW(hwnd_, Widen(text).c_str());
}

int Win32ListBox::Count() const {
    return static_cast<int>(SendMessageW(hwnd_, LB_GETCOUNT, 0, 0));
}

std::string Win32ListBox::Item(int index) const {
    LRESULT n = SendMessageW(hwnd_, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    // An index outside the list ends here with an empty string, before LB_ERR (-1) could be taken
    // for a length.
    if (n == LB_ERR) return {};
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    n = SendMessageW(hwnd_, LB_GETTEXT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(text.data()));
    text.resize(n == LB_ERR ? 0 : static_cast<size_t>(n));
    return Narrow(text);
}

void Win32ListBox::SetItem(int index, const std::string& text) {
    // A list box has no message to replace a line, so it is deleted and inserted again at the same
    // index. Deleting the selected line drops the selection, hence the index is read first and
    // restored at the end. LB_SETCURSEL sends no LBN_SELCHANGE, so onClick does not run for this.
    int selected = ItemIndex();
    SendMessageW(hwnd_, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    SendMessageW(hwnd_, LB_INSERTSTRING, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(Widen(text).c_str()));
    if (selected == index) SetItemIndex(index);
}

void Win32ListBox::Add(const std::string& text) {
    SendMessageW(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(text).c_str()));
}

void Win32ListBox::Delete(int index) {
    SendMessageW(hwnd_, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

void Win32ListBox::Clear() {
    SendMessageW(hwnd_, LB_RESETCONTENT, 0, 0);
}

int Win32ListBox::ItemIndex() const {
    // Gives -1 (LB_ERR) when no line is selected; passing -1 to SetItemIndex clears the selection.
    return static_cast<int>(SendMessageW(hwnd_, LB_GETCURSEL, 0, 0));
}

void Win32ListBox::SetItemIndex(int index) {
    SendMessageW(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int Win32ListBox::TextWidth(const std::string& text) const {
    return TextExtent(hwnd_, Widen(text)).cx;
}

void Win32ListBox::SetHorizontalExtent(int width) {
    // A list box does not work out its scrolling width from its lines. The caller has to supply it
    // in pixels, the unit TextWidth returns.
    SendMessageW(hwnd_, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(width), 0);
}

Rect Win32ListBox::ItemRect(int index) const {
    RECT r{};
    SendMessageW(hwnd_, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return {r.left, r.top, r.right, r.bottom};
}

int Win32ListBox::ItemAt(Point p) const {
    // The point is in client coordinates. The low word of the answer is the nearest line's index,
    // and the high word is nonzero when the point is outside the client area.
    LRESULT result = SendMessageW(hwnd_, LB_ITEMFROMPOINT, 0, MAKELPARAM(p.x, p.y));
    if (HIWORD(result) != 0) return -1;  // outside every line
    int index = LOWORD(result);
    // Guards the empty list: Count is 0 there, so even index 0 becomes -1.
    return index < Count() ? index : -1;
}

void Win32ComboBox::SetHint(const std::string& hint) {
    Hint(hint);
    // The edit field of an editable combo box covers most of it.
    if (HWND edit = FindWindowExW(hwnd_, nullptr, L"Edit", nullptr)) tips_.Set(edit, hint);
}

int Win32ComboBox::Count() const {
    return static_cast<int>(SendMessageW(hwnd_, CB_GETCOUNT, 0, 0));
}

std::string Win32ComboBox::Item(int index) const {
    LRESULT n = SendMessageW(hwnd_, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    // As in the list box, a bad index yields an empty string.
    if (n == CB_ERR) return {};
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    n = SendMessageW(hwnd_, CB_GETLBTEXT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(text.data()));
    text.resize(n == CB_ERR ? 0 : static_cast<size_t>(n));
    return Narrow(text);
}

void Win32ComboBox::Add(const std::string& text) {
    SendMessageW(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(text).c_str()));
}

void Win32ComboBox::Delete(int index) {
    SendMessageW(hwnd_, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

int Win32ComboBox::ItemIndex() const {
    return static_cast<int>(SendMessageW(hwnd_, CB_GETCURSEL, 0, 0));
}

void Win32ComboBox::SetItemIndex(int index) {
    // CB_SETCURSEL sends no CBN_SELCHANGE, so selecting from code does not run onChange.
    SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::string Win32ComboBox::Text() const {
    // The edit field, or for a list without one the selected item: the window text either way.
    return WindowText();
}

void Win32SpinEdit::SetEnabled(bool enabled) {
    Enable(enabled);
    // The up-down arrows are a window of their own and do not follow the edit's state; left
    // enabled, they could still change the number.
    EnableWindow(updown_, enabled ? TRUE : FALSE);
}

void Win32ListBox::OnCommand(int code) {
    // Moving the selection with the arrow keys sends LBN_SELCHANGE too, so onClick also runs for
    // the keyboard.
    if (code == LBN_SELCHANGE && onClick) onClick();
    if (code == LBN_DBLCLK && onDblClick) onDblClick();
}

void Win32ComboBox::OnCommand(int code) {
    // Only an editable combo box (MSL) sends CBN_EDITCHANGE.
    if ((code == CBN_SELCHANGE || code == CBN_EDITCHANGE) && onChange) onChange();
}

void Win32SpinEdit::OnCommand(int code) {
    if (code == EN_CHANGE) OnEditChange();
    if (code == EN_KILLFOCUS) OnKillFocus();
}

void Win32SpinEdit::OnEditChange() {
    // storing_ is set while StoreText writes, which keeps text set from code from being reported
    // as typing.
    if (!storing_ && onChange) onChange();
}

void Win32SpinEdit::OnKillFocus() {
    std::optional<std::int32_t> value = ParseInteger(Text());
    // For example, 45 becomes 30, 0 becomes 1, 12 stays 12, and text that does not parse becomes
    // 1. Until the focus leaves, the field may hold values outside the range.
    std::int32_t bounded = !value ? 1 : *value < 1 ? 1 : *value > 30 ? 30 : *value;
    SetText(IntToText(bounded));
}

void Win32SpinEdit::StoreText(const std::string& text) {
    // Setting an edit's text sends EN_CHANGE before the call returns, so the flag has to surround
    // exactly this call.
    storing_ = true;
    SetWindowTextUtf8(text);
    storing_ = false;
}

void Win32Edit::Select(int start, int length) {
    // EM_SETSEL takes an end position, not a length: start 2 and length 3 send 2 and 5, selecting
    // characters 2, 3 and 4.
    SendMessageW(hwnd_, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(start + length));
}

void Win32Edit::SetBounds(const Rect& bounds) {
    // HWND_TOP also raises the edit above its sibling controls, so it shows where it overlaps one;
    // the active window stays as it is.
    SetWindowPos(hwnd_, HWND_TOP, bounds.left, bounds.top, bounds.Width(), bounds.Height(),
                 SWP_NOACTIVATE);
}

void Win32Label::SetCaption(const std::string& caption) {
    SetWindowTextW(hwnd_, Widen(caption).c_str());
    // Has to follow the change of text, since FitText measures what the window holds.
    FitText();
}

void Win32Label::FitText() {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd_)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(hwnd_, text.data(), static_cast<int>(text.size()))));
    // A label is as wide as its text.
    const SIZE size = TextExtent(hwnd_, text);
    RECT r{};
    GetClientRect(hwnd_, &r);
    // Only the width changes: the client height is passed back in, and SWP_NOMOVE makes the two
    // zeros for the position count for nothing.
    SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, r.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The static control painted the new text at its old width, wrapped (only its first words
    // show), and a wider window repaints only the strip it gained: the whole label again.
    InvalidateRect(hwnd_, nullptr, TRUE);
}

Win32PopupMenu::Win32PopupMenu(HWND owner, int items, int default_item)
    : owner_(owner), menu_(CreatePopupMenu()) {
    for (int i = 0; i < items; ++i) {
        // Command ids start at 1 because TrackPopupMenu returns 0 when nothing is chosen; three
        // items get ids 1, 2 and 3. Captions stay empty until SetItemCaption fills them.
        AppendMenuW(menu_, MF_STRING, static_cast<UINT_PTR>(i + 1), L"");
    }
    SetMenuDefaultItem(menu_, static_cast<UINT>(default_item), TRUE);
}

Win32PopupMenu::~Win32PopupMenu() {
    // The menu is never attached to a window, so no window destroys it along with itself.
    DestroyMenu(menu_);
}

void Win32PopupMenu::SetItemCaption(int index, const std::string& caption) {
    std::wstring text = Widen(caption);
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    info.dwTypeData = text.data();
    // TRUE makes index a zero-based position rather than a command id. MIIM_STRING limits the
    // change to the text, leaving the item's id and enabled state alone.
    SetMenuItemInfoW(menu_, static_cast<UINT>(index), TRUE, &info);
}

void Win32PopupMenu::SetItemEnabled(int index, bool enabled) {
    EnableMenuItem(menu_, static_cast<UINT>(index),
                   MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
}

void Win32PopupMenu::Popup(Point screen) {
    // TPM_RETURNCMD makes the call wait until the menu closes and return the chosen id, instead of
    // sending the owner a WM_COMMAND.
    UINT chosen = static_cast<UINT>(TrackPopupMenu(menu_, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x,
                                                   screen.y, 0, owner_, nullptr));
    // Lets the menu close properly when the owner is a hidden window.
    PostMessageW(owner_, WM_NULL, 0, 0);
    // Turns the id back into a zero-based index: id 2 reports item 1, and 0, a dismissed menu,
    // reports nothing.
    if (chosen > 0 && onItemClick) onItemClick(static_cast<int>(chosen) - 1);
}

namespace {

using GetOpenFileNameFn = BOOL(WINAPI*)(OPENFILENAMEW*);

// comdlg32.dll is loaded when a file is first chosen, not at start-up: it brings the printing
// libraries with it, which a program that waits in the notification area would otherwise keep
// in memory all the time. It stays loaded from then on.
GetOpenFileNameFn OpenFileNameFunction() {
    // Runs once, on the first call. A failed load is remembered as well, so later calls get null
    // without trying again.
    static const GetOpenFileNameFn function = [] {
        // The flag limits the search to the system directory, so a file of the same name beside
        // the program is not picked up.
        HMODULE module = LoadLibraryExW(L"comdlg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!module) return GetOpenFileNameFn{nullptr};
        return reinterpret_cast<GetOpenFileNameFn>(
            reinterpret_cast<void*>(GetProcAddress(module, "GetOpenFileNameW")));
    }();
    return function;
}

}  // namespace

// Returns no value when the user cancels and also when the dialog cannot be loaded or fails;
// callers cannot tell these apart.
std::optional<std::string> Win32OpenDialog::Execute(const std::string& filter_text) {
    const GetOpenFileNameFn get_open_file_name = OpenFileNameFunction();
    if (!get_open_file_name) return std::nullopt;
    // "name|patterns|name|patterns" becomes the double-zero-terminated list Windows wants.
    std::wstring filter = Widen(filter_text);
    for (wchar_t& c : filter) {
        if (c == L'|') c = L'\0';
    }
    // This null ends the last pattern, and the one c_str adds ends the list: "A|*.a" becomes A,
    // null, *.a, null, null.
    filter.push_back(L'\0');
    // The leading null tells the dialog that no file name is preset.
    std::vector<wchar_t> file(32768, L'\0');
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    // owner_ is a reference, so this reads the window handle as it stands now, even if it was set
    // after this object was built.
    ofn.hwndOwner = owner_;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    // Counted in characters, not bytes.
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrInitialDir = L".";
    ofn.Flags =
        OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_ENABLESIZING;
    if (!get_open_file_name(&ofn)) return std::nullopt;
    return Narrow(file.data());
}

}  // namespace quillo::win32
