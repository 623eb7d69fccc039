// TForm3, the "Excluded programs" dialog on Win32.
#include "win32/form3.h"

#include <shellapi.h>

#include <algorithm>

#include "core/texts.h"
#include "platform/geometry.h"
#include "shell/excluded_dialog.h"
#include "win32/dialog_place.h"
#include "win32/dpi.h"
#include "win32/guard.h"
#include "win32/wide_text.h"

namespace quillo::win32 {

namespace {

constexpr wchar_t kClassName[] = L"TForm3";
enum ControlId : int {
    // The ids start at 10 to stay clear of IDOK (1) and IDCANCEL (2), which Handle also receives.
    kEntriesId = 10,
    kRemoveId,
    kCandidatesId,
    kAddChosenId,
    kNameId,
    kAddTypedId,
    kBrowseId,
};
// The client area's design size, pixels at 96 dpi.
constexpr int kClientWidth = 440;
constexpr int kClientHeight = 369;

// The buffer has one place more than the text for the terminating null, and the resize drops it
// again; an empty control gives an empty string.
std::wstring WindowText(HWND hwnd) {
    const int n = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    GetWindowTextW(hwnd, text.data(), n + 1);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

}  // namespace

// Has to run before the first TForm3 is constructed, since the constructor creates a window of
// this class.
void TForm3::RegisterClass(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &FormWindowProc<TForm3>;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);
}

// Creates the window and controls once, hidden and without texts. Captions, fonts, places and list
// contents are supplied by each ShowModal.
TForm3::TForm3(HINSTANCE instance, HWND owner, App& app)
    : instance_(instance), owner_(owner), app_(app) {
    hwnd_ = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, kClassName, L"",
                            WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, kClientWidth, kClientHeight,
                            owner_, nullptr, instance_, this);
    // Created in the order of the Tab key; each label names the control after it, so its
    // underlined letter moves the focus there.
    auto make = [&](const wchar_t* cls, DWORD style, int id, DWORD ex = 0) {
        return CreateWindowExW(ex, cls, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, hwnd_,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_,
                               nullptr);
    };
    list_label_ = make(L"STATIC", 0, 0);
    // LBS_NOTIFY makes the list send LBN_SELCHANGE, by which Handle keeps the Remove button in
    // step. There is no sort style, so a row's number is also its index in ExcludedPrograms.
    entries_ = make(L"LISTBOX",
                    WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                    kEntriesId, WS_EX_CLIENTEDGE);
    remove_ = make(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, kRemoveId);
    windows_label_ = make(L"STATIC", 0, 0);
    // With single selection ChosenAddClick has one row to look for. The selection stays visible
    // when the focus moves on to the Add button.
    candidates_ = make(WC_LISTVIEWW,
                       WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                           LVS_NOCOLUMNHEADER,
                       kCandidatesId, WS_EX_CLIENTEDGE);
    ListView_SetExtendedListViewStyle(candidates_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    add_chosen_ = make(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, kAddChosenId);
    name_label_ = make(L"STATIC", 0, 0);
    name_ = make(L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, kNameId, WS_EX_CLIENTEDGE);
    add_typed_ = make(L"BUTTON", WS_TABSTOP | BS_DEFPUSHBUTTON, kAddTypedId);
    browse_ = make(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, kBrowseId);
    // Carrying IDCANCEL, the Close button shares its path in Handle with Esc.
    close_ = make(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL);
    // The first column holds the program's name and the second its path. They must exist before
    // FillCandidates can set a row's second text; the width here is replaced by Layout.
    for (int column = 0; column < 2; ++column) {
        LVCOLUMNW c{};
        c.mask = LVCF_WIDTH;
        c.cx = 100;
        ListView_InsertColumn(candidates_, column, &c);
    }
    // Takes the dialog's window, so it can be made only once that exists.
    browse_dialog_ = std::make_unique<Win32OpenDialog>(hwnd_);
}

TForm3::~TForm3() {
    if (hwnd_) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
    if (icons_) ImageList_Destroy(icons_);
}

// Run at each showing, so a language changed in the meantime takes effect. Both Add buttons share
// one text.
void TForm3::SetTexts() {
    const int lang = app_.state.LanguageIndex;
    auto set = [&](HWND control, TextId id) {
        SetWindowTextW(control, Widen(Text(id, lang)).c_str());
    };
    set(hwnd_, TextId::ExcludedCaption);
    set(list_label_, TextId::ExcludedListLabel);
    set(remove_, TextId::ExcludedRemove);
    set(windows_label_, TextId::ExcludedWindowsLabel);
    set(add_chosen_, TextId::ExcludedAdd);
    set(name_label_, TextId::ExcludedNameLabel);
    set(add_typed_, TextId::ExcludedAdd);
    set(browse_, TextId::ExcludedBrowse);
    set(close_, TextId::ExcludedClose);
}

// Replaces the font and the icon list for the new DPI. The new icon list is empty, so
// FillCandidates has to follow each call, as it does in ShowModal and after WM_DPICHANGED.
void TForm3::ApplyDpi(UINT dpi) {
    dpi_ = dpi;
    ScopedGdiObject<HFONT> font(CreateWindowFont(dpi));
    for (HWND control : {list_label_, entries_, remove_, windows_label_, candidates_, add_chosen_,
                         name_label_, name_, add_typed_, browse_, close_}) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    }
    font_ = std::move(font);  // the controls use the new font now; the old one can go
    // The icons at the small-icon size of this DPI; the list is filled again with them.
    HIMAGELIST old = icons_;
    const int size = MetricForDpi(SM_CXSMICON, dpi);
    icons_ = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 8, 8);
    // The new icons are attached before the old list is destroyed, so the control never refers to
    // a destroyed one.
    ListView_SetImageList(candidates_, icons_, LVSIL_SMALL);
    if (old) ImageList_Destroy(old);
}

void TForm3::Layout() {
    auto px = [&](int units) { return DesignToPixels(units, dpi_); };
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE));
    const DWORD ex = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE));
    // Unlike the about box, the design size here is the client area, and the frame is added on
    // top. At 144 dpi the 440 units of width become 660 pixels before the frame.
    const SIZE outer = OuterSizeForClient({px(kClientWidth), px(kClientHeight)}, style, ex, dpi_);
    SetWindowPos(hwnd_, nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    auto place = [&](HWND control, int x, int y, int w, int h) {
        MoveWindow(control, px(x), px(y), px(w), px(h), TRUE);
    };
    // All in design units: the left column runs from 8 to 338 and the buttons from 346 to 432,
    // which leaves a margin of 8 within the 440.
    place(list_label_, 8, 8, 424, 16);
    place(entries_, 8, 26, 330, 100);
    place(remove_, 346, 26, 86, 25);
    place(windows_label_, 8, 134, 424, 16);
    place(candidates_, 8, 152, 330, 110);
    place(add_chosen_, 346, 152, 86, 25);
    place(name_label_, 8, 273, 92, 16);
    place(name_, 100, 270, 238, 23);
    place(add_typed_, 346, 269, 86, 25);
    place(browse_, 346, 300, 86, 25);
    place(close_, 346, 336, 86, 25);
    // The columns take 110 + 196 = 306 of the list's 330 units; the other 24 are left for the
    // border and a vertical scroll bar.
    ListView_SetColumnWidth(candidates_, 0, px(110));
    ListView_SetColumnWidth(candidates_, 1, px(196));
}

void TForm3::Place() {
    const RECT work = DialogWorkArea(owner_);
    // Font and scale first, then the size, then the centring that relies on it.
    ApplyDpi(WorkAreaDpi(work));
    Layout();
    CentreIn(hwnd_, work);
    // As the about box: laid out once more should Windows give it another monitor's DPI.
    const UINT now = WindowDpi(hwnd_);
    if (now != dpi_) {
        ApplyDpi(now);
        Layout();
        CentreIn(hwnd_, work);
    }
}

// Rebuilds the whole list from ExcludedPrograms and selects the given row; -1 selects none and
// disables Remove. A selection made by message sends no LBN_SELCHANGE, so the button is set here.
void TForm3::FillEntries(int select) {
    SendMessageW(entries_, LB_RESETCONTENT, 0, 0);
    HDC dc = GetDC(entries_);
    // A fresh device context holds the system's default font, so the list's own is selected for
    // measuring. The old one goes back before the release.
    HGDIOBJ old = SelectObject(dc, font_.get());
    int widest = 0;
    for (const std::string& entry : app_.ExcludedPrograms) {
        const std::wstring text = Widen(entry);
        SendMessageW(entries_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        widest = std::max<int>(widest, size.cx);
    }
    SelectObject(dc, old);
    ReleaseDC(entries_, dc);
    // A list box does not work out its horizontal range itself. If the widest entry is 500 pixels
    // the range becomes 508, and the scroll bar appears when the box is narrower than that.
    SendMessageW(entries_, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + 8), 0);
    SendMessageW(entries_, LB_SETCURSEL, static_cast<WPARAM>(select), 0);
    EnableWindow(remove_, select >= 0);
}

// Adds the rows in the order of candidate_images_, which ChosenAddClick relies on when it uses a
// row number as an index. It needs the icon list made by ApplyDpi.
void TForm3::FillCandidates() {
    ListView_DeleteAllItems(candidates_);
    ImageList_RemoveAll(icons_);
    candidate_images_ = ExcludeCandidates(app_);
    int row = 0;
    for (const ProgramImage& image : candidate_images_) {
        // The executable's own icon; the generic one for a program whose path cannot be read.
        SHFILEINFOW info{};
        const std::wstring path = Widen(image.path.empty() ? image.name : image.path);
        // With SHGFI_USEFILEATTRIBUTES the shell goes by the name and the given attributes alone
        // and does not look for the file.
        const UINT flags = SHGFI_ICON | SHGFI_SMALLICON |
                           (image.path.empty() ? SHGFI_USEFILEATTRIBUTES : 0u);
        int icon = -1;
        if (SHGetFileInfoW(path.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof info, flags) &&
            info.hIcon) {
            icon = ImageList_AddIcon(icons_, info.hIcon);
            // The image list keeps its own copy, and the icon from SHGetFileInfoW belongs to the
            // caller; without this, one would leak for each row at every fill.
            DestroyIcon(info.hIcon);
        }
        // A program without a name is shown by the last part of its path.
        std::wstring name = Widen(image.name.empty() ? std::string(FileNamePart(image.path))
                                                     : image.name);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = row;
        item.iImage = icon;
        item.pszText = name.data();
        ListView_InsertItem(candidates_, &item);
        std::wstring shown = Widen(image.path);
        ListView_SetItemText(candidates_, row, 1, shown.data());
        ++row;
    }
    if (row > 0) {
        // Preselecting the first row gives the Add button and Enter something to act on at once.
        ListView_SetItemState(candidates_, 0, LVIS_SELECTED | LVIS_FOCUSED,
                              LVIS_SELECTED | LVIS_FOCUSED);
    }
    EnableWindow(add_chosen_, row > 0);
}

void TForm3::ShowModal() {
    SetTexts();
    // Must come before the two fills: it creates the font FillEntries measures with and the icon
    // list FillCandidates adds to.
    Place();
    FillEntries(app_.ExcludedPrograms.empty() ? -1 : 0);
    FillCandidates();
    SetWindowTextW(name_, L"");

    EnableWindow(owner_, FALSE);
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
    // With nothing excluded yet the focus starts in the list of programs to choose from.
    SetFocus(app_.ExcludedPrograms.empty() ? candidates_ : entries_);
    open_ = true;
    RunModal(hwnd_, owner_, open_);
}

void TForm3::RemoveClick() {
    const int selected = static_cast<int>(SendMessageW(entries_, LB_GETCURSEL, 0, 0));
    // LB_GETCURSEL gives -1 when no row is selected.
    if (selected < 0) return;
    // The call returns the row to select next, and FillEntries takes it straight on.
    FillEntries(ExcludedRemoveClick(app_, selected));
    // The refill may have disabled the Remove button while it had the focus, which would leave the
    // keyboard without a target. The focus goes to the entries, or to the programs once no entry
    // is left.
    SetFocus(SendMessageW(entries_, LB_GETCOUNT, 0, 0) > 0 ? entries_ : candidates_);
}

void TForm3::ChosenAddClick() {
    const int chosen = ListView_GetNextItem(candidates_, -1, LVNI_SELECTED);
    // Without a selected row the result is -1. The upper check keeps the row within the images of
    // the last fill.
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= candidate_images_.size()) return;
    FillEntries(ExcludedChosenAddClick(app_, candidate_images_[static_cast<std::size_t>(chosen)]));
}

// Runs for the typed name's Add button and for Enter, since that button is the dialog's default.
void TForm3::TypedAddClick() {
    // Enter in the list of programs adds the one chosen there.
    if (GetFocus() == candidates_) {
        ChosenAddClick();
        return;
    }
    const int added = ExcludedAddClick(app_, Narrow(WindowText(name_)));
    // A negative result means nothing to select: the typed text stays in the field for correction
    // and the list is left as it is.
    if (added < 0) return;
    SetWindowTextW(name_, L"");
    FillEntries(added);
}

void TForm3::BrowseClick() {
    const int added = ExcludedBrowseClick(app_, *browse_dialog_);
    // A negative result leaves the list and its selection untouched.
    if (added >= 0) FillEntries(added);
}

LRESULT TForm3::Handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_COMMAND:
            switch (LOWORD(wp)) {
                case kRemoveId:
                    Guarded([&] { RemoveClick(); });
                    return 0;
                case kAddChosenId:
                    Guarded([&] { ChosenAddClick(); });
                    return 0;
                case kAddTypedId:
                // Enter can arrive under either id, the default button's or plain IDOK, and does
                // the same for both.
                case IDOK:
                    Guarded([&] { TypedAddClick(); });
                    return 0;
                case kBrowseId:
                    Guarded([&] { BrowseClick(); });
                    return 0;
                case kEntriesId:
                    if (HIWORD(wp) == LBN_SELCHANGE) {
                        // Follows the selection as the user moves it; -1, for none, disables the
                        // button.
                        EnableWindow(remove_, SendMessageW(entries_, LB_GETCURSEL, 0, 0) >= 0);
                    }
                    return 0;
                case IDCANCEL:
                    open_ = false;
                    return 0;
                default:
                    break;
            }
            break;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lp);
            // Sent when a row is double-clicked, which then acts like the Add button beside the
            // list.
            if (header->hwndFrom == candidates_ && header->code == LVN_ITEMACTIVATE) {
                Guarded([&] { ChosenAddClick(); });
                return 0;
            }
            break;
        }
        case DM_GETDEFID:
            // Dialog keyboard handling asks the window which button Enter presses. This is a plain
            // window class, so it has to answer itself; DC_HASDEFID in the high word marks the id
            // as valid.
            return MAKELRESULT(kAddTypedId, DC_HASDEFID);
        case WM_CLOSE:
            // Only ends the modal loop; the window is kept for the next showing, whereas
            // DefWindowProc would destroy it.
            open_ = false;
            return 0;
        case WM_DPICHANGED: {
            ApplyDpi(HIWORD(wp));
            const RECT* r = reinterpret_cast<const RECT*>(lp);
            // Windows' suggested rectangle decides the place. Layout then sets the exact size for
            // the new DPI and moves the controls.
            SetWindowPos(hwnd_, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            Layout();
            FillCandidates();  // the icons at the new size
            return 0;
        }
        default:
            break;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace quillo::win32
