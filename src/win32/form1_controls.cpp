// The main window's controls: created at their design bounds, wired to the form, and moved by the
// resize rule.
#include "win32/form1.h"

#include <commctrl.h>

#include <algorithm>
#include <initializer_list>

#include "shell/main_form.h"
#include "win32/dpi.h"
#include "win32/scoped_handle.h"

namespace quillo::win32 {

namespace {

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
    kCheckBox3,  // added later: the ids before it stay as they were
    kButton8,
};

// A name the design layout lacks gives a default Rect instead of an error, so a mistyped name
// shows only as a misplaced control.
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

// Shifts by the box's top-left corner and keeps the size: an offset of 10 to 90 in a box whose
// left is 200 becomes 210 to 290.
Rect OnGroupBox(const Rect& offset, const Rect& box) {
    return {box.left + offset.left, box.top + offset.top, box.left + offset.right,
            box.top + offset.bottom};
}

}  // namespace

// Needs hwnd_ and font_ set beforehand, as the constructor does. The bounds are unscaled design
// units; the constructor applies the DPI after all controls exist.
HWND TForm1::CreateChild(const wchar_t* cls, const std::string& name, DWORD style, int id,
                         DWORD ex_style) {
    Rect r = DesignBounds(name);
    if (GroupChild(name)) r = OnGroupBox(r, DesignBounds("GB"));
    HWND h = CreateWindowExW(ex_style, cls, L"", WS_CHILD | style, r.left, r.top, r.Width(),
                             r.Height(), hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             instance_, nullptr);
    SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    // CaptionWidth and SetControlBounds find a control through this map; a repeated name would
    // replace the earlier handle.
    by_name_[name] = h;
    return h;
}

// Creation order is the Tab order, because GetNextDlgTabItem in PreTranslate walks the siblings in
// that order; moving a block here changes the keyboard path.
void TForm1::CreateControls() {
    constexpr DWORD kVisible = WS_VISIBLE;
    constexpr DWORD kTab = WS_VISIBLE | WS_TABSTOP;
    // Controls without a place in the keyboard order first.
    image1_ = std::make_unique<Win32Picture>(hwnd_, DesignBounds("Image1"), kImage1);
    // Win32Picture is not made by CreateChild, so its name is entered by hand to let
    // SetControlBounds move it.
    by_name_["Image1"] = image1_->Hwnd();
    label1_ = std::make_unique<Win32Label>(CreateChild(L"STATIC", "Label1", kVisible, kLabel1));
    CreateChild(L"BUTTON", "GB", kVisible | BS_GROUPBOX, kGB);

    // Then the keyboard order.
    button1_ =
        std::make_unique<Win32Button>(CreateChild(L"BUTTON", "Button1", kTab, kButton1), tips_);
    button2_ =
        std::make_unique<Win32Button>(CreateChild(L"BUTTON", "Button2", kTab, kButton2), tips_);
    // LBS_NOTIFY makes a list report selection changes and double clicks through WM_COMMAND;
    // LBS_NOINTEGRALHEIGHT keeps the height the layout gives instead of cutting it to whole lines.
    constexpr DWORD kListStyle = kTab | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    list1_ = std::make_unique<Win32ListBox>(
        CreateChild(L"LISTBOX", "List1", kListStyle, kList1, WS_EX_CLIENTEDGE), tips_);
    button3_ =
        std::make_unique<Win32Button>(CreateChild(L"BUTTON", "Button3", kTab, kButton3), tips_);
    list2_ = std::make_unique<Win32ListBox>(
        CreateChild(L"LISTBOX", "List2", kListStyle | WS_HSCROLL, kList2, WS_EX_CLIENTEDGE), tips_);
    // BS_CHECKBOX, unlike BS_AUTOCHECKBOX, does not toggle itself on a click; the mark changes
    // only when code sets it.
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
    // Created with no size: UDS_ALIGNRIGHT makes it place itself at its buddy's right edge once
    // UDM_SETBUDDY names the edit field.
    HWND updown = CreateWindowExW(
        0, UPDOWN_CLASSW, nullptr,
        WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
        0, 0, 0, 0, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kSEUpDown)), instance_,
        nullptr);
    SendMessageW(updown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(se_edit), 0);
    // Holds the arrows to 1 to 30; a number typed into the edit field is not limited by it.
    SendMessageW(updown, UDM_SETRANGE32, 1, 30);
    se_ = std::make_unique<Win32SpinEdit>(se_edit, updown, tips_);

    button7_ =
        std::make_unique<Win32Button>(CreateChild(L"BUTTON", "Button7", kTab, kButton7), tips_);
    checkbox1_ = std::make_unique<Win32CheckBox>(
        CreateChild(L"BUTTON", "CheckBox1", kTab | BS_CHECKBOX, kCheckBox1), tips_);
    checkbox2_ = std::make_unique<Win32CheckBox>(
        CreateChild(L"BUTTON", "CheckBox2", kTab | BS_CHECKBOX, kCheckBox2), tips_);
    checkbox3_ = std::make_unique<Win32CheckBox>(
        CreateChild(L"BUTTON", "CheckBox3", kTab | BS_CHECKBOX, kCheckBox3), tips_);
    button8_ =
        std::make_unique<Win32Button>(CreateChild(L"BUTTON", "Button8", kTab, kButton8), tips_);

    // The one-line editor lies over List2's lines, in List2's own coordinates.
    HWND editor = CreateWindowExW(
        0, L"EDIT", L"", WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 100, 17, list2_->Hwnd(),
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kInlineEditor)), instance_, nullptr);
    // Made without CreateChild because its parent is List2, so the font is sent here, and the
    // editor is in neither by_name_ nor command_targets_. Without WS_VISIBLE it starts hidden.
    SendMessageW(editor, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    SendMessageW(editor, EM_LIMITTEXT, kMaxEditLength, 0);
    inline_editor_ = std::make_unique<Win32Edit>(editor, tips_);
    // The form itself is the subclasses' reference data.
    SetWindowSubclass(editor, &TForm1::EditorProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    // The subclasses hold a raw pointer to the form, so it must outlive these windows; ~TForm1
    // destroys hwnd_, and its children with it, before the members go.
    for (Win32ListBox* list : {list1_.get(), list2_.get()}) {
        SetWindowSubclass(list->Hwnd(), &TForm1::ListProc, kSubclassId,
                          reinterpret_cast<DWORD_PTR>(this));
    }

    // Each control runs its own handlers for the notifications it sends.
    for (Win32Control* control : std::initializer_list<Win32Control*>{
             button1_.get(), button2_.get(), button3_.get(), button4_.get(), button5_.get(),
             button6_.get(), button7_.get(), button8_.get(), list1_.get(), list2_.get(), cb2_.get(),
             use_mouse_.get(), use_left_.get(), use_middle_.get(), use_right_.get(),
             checkbox1_.get(), checkbox2_.get(), checkbox3_.get(), se_.get(), msl_.get(),
             lang_.get()}) {
        // OnCommand drops a notification whose sender has no entry here, so a new control that has
        // handlers must join the list above.
        command_targets_[control->Hwnd()] = control;
    }

    pm_ = std::make_unique<Win32PopupMenu>(hwnd_, 4, 0);
    act_ = std::make_unique<Win32PopupMenu>(hwnd_, 5, 0);

    // The initialisers are positional and must follow the order of MainControls' fields; two
    // swapped buttons would still compile. Every pointer is dereferenced here, so this comes after
    // all the creation above; od_ already exists from the constructor.
    controls_ = std::make_unique<MainControls>(MainControls{
        *button1_,   *button2_,   *button3_, *button4_,   *button5_,  *button6_,    *button7_,
        *button8_,
        *list1_,     *list2_,     *cb2_,     *use_mouse_, *use_left_, *use_middle_, *use_right_,
        *checkbox1_, *checkbox2_, *checkbox3_, *se_,  *image1_,   *msl_,        *lang_,
        *inline_editor_, *label1_, *pm_,     *act_,       *od_,       *this});
}

// The width in pixels that a button, check box or radio button needs for its present caption,
// measured in the current font. Zero means there is no such control or its kind is not measured.
std::int32_t TForm1::CaptionWidth(const std::string& name) const {
    const auto it = by_name_.find(name);
    if (it == by_name_.end()) return 0;
    const HWND control = it->second;
    wchar_t cls[16] = {};
    GetClassNameW(control, cls, 16);
    const LONG_PTR type = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
    // The BS_ bits read above mean a button type only for this class; other classes use the same
    // bits for their own styles.
    if (lstrcmpiW(cls, L"Button") != 0) return 0;
    const bool boxed = type == BS_CHECKBOX || type == BS_RADIOBUTTON || type == BS_AUTOCHECKBOX ||
                       type == BS_AUTORADIOBUTTON;
    const bool push = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
    // A group box is of class Button too and ends here with 0.
    if (!boxed && !push) return 0;
    // One character more for the terminator GetWindowTextW writes; the resize then cuts the string
    // to the count it returns, which excludes it.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    RECT measure{};
    {
        ScopedWindowDC dc(control);
        // A window's DC does not come with the font set by WM_SETFONT, so it is selected for the
        // measurement. Being declared after the DC, the selection ends before the DC does.
        ScopedSelect font(dc.get(), font_);
        DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &measure,
                  DT_CALCRECT | DT_SINGLELINE);
    }
    // A push button's edges; a check box's box (the menu check mark's size at the DPI, at
    // least 13 units) and the gap between box and text. One pixel more, so that no rounding
    // of the scaled sizes makes the text touch the control's edge.
    const std::int32_t width = measure.right + 1;
    // With a 50-pixel text at 96 dpi: 50 + 1 + 6 = 57.
    if (push) return width + DesignToPixels(2 * 3, dpi_);
    // With the same text and a 15-pixel check mark: 51 + 15 + 4 = 70.
    const std::int32_t box = std::max(MetricForDpi(SM_CXMENUCHECK, dpi_), DesignToPixels(13, dpi_));
    return width + box + DesignToPixels(4, dpi_);
}

void TForm1::SetControlBounds(const std::string& name, const Rect& bounds) {
    auto it = by_name_.find(name);
    if (it == by_name_.end()) return;
    int width = bounds.Width();
    // The width in `bounds` is ignored here. GetWindowRect answers in screen coordinates, but only
    // the difference of its edges is used.
    if (it->second == label1_->Hwnd()) {
        // The label keeps the width of its text.
        RECT r{};
        GetWindowRect(it->second, &r);
        width = r.right - r.left;
    }
    // SWP_NOZORDER also preserves the Tab order, which follows the order of the siblings.
    SetWindowPos(it->second, nullptr, bounds.left, bounds.top, width, bounds.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // The up-down control does not follow its buddy when that moves. Setting the buddy again
    // places it anew and narrows the edit field to make room; the full width was restored just
    // above, so the narrowing does not add up over resizes.
    if (name == "SE") {
        SendMessageW(se_->UpDown(), UDM_SETBUDDY, reinterpret_cast<WPARAM>(se_->Hwnd()), 0);
    }
}

}  // namespace quillo::win32
