// The form's controls on Win32: thin wrappers over the standard window classes. Events reach
// the wrappers from the form's window procedure (WM_COMMAND and friends).
#pragma once

#include <windows.h>

#include <string>

#include "win32/scoped_handle.h"

#include "platform/controls.h"

namespace quillo::win32 {

// Hints for every control of one window.
class Tooltips {
public:
    void Create(HWND owner);
    void Set(HWND control, const std::string& hint);
    // The system's tooltip font at the owner's DPI: the control takes it only at creation.
    void SetDpi(UINT dpi);

private:
    HWND tip_ = nullptr;
    ScopedGdiObject<HFONT> font_;
};

// A child control of a window. The window hands each WM_COMMAND to the control it came from,
// which runs its own handler for the notification.
class Win32Control {
public:
    Win32Control(HWND hwnd, Tooltips& tips) : hwnd_(hwnd), tips_(tips) {}
    virtual ~Win32Control() = default;
    Win32Control(const Win32Control&) = delete;
    Win32Control& operator=(const Win32Control&) = delete;
    HWND Hwnd() const { return hwnd_; }
    // A WM_COMMAND notification `code` from this control.
    virtual void OnCommand(int /*code*/) {}

protected:
    bool IsEnabled() const { return IsWindowEnabled(hwnd_) != FALSE; }
    void Enable(bool enabled) { EnableWindow(hwnd_, enabled ? TRUE : FALSE); }
    void Hint(const std::string& hint) { tips_.Set(hwnd_, hint); }
    std::string WindowText() const;
    void SetWindowTextUtf8(const std::string& text);

    HWND hwnd_;
    Tooltips& tips_;
};

// What every control shares: enabled state and hint.
template <typename Base>
class Win32Widget : public Base, public Win32Control {
public:
    using Win32Control::Win32Control;
    bool Enabled() const override { return IsEnabled(); }
    void SetEnabled(bool enabled) override { Enable(enabled); }
    void SetHint(const std::string& hint) override { Hint(hint); }
};

class Win32Button : public Win32Widget<Button> {
public:
    using Win32Widget::Win32Widget;
    std::string Caption() const override { return WindowText(); }
    void SetCaption(const std::string& caption) override { SetWindowTextUtf8(caption); }
    void OnCommand(int code) override {
        if (code == BN_CLICKED) PerformClick();
    }
};

// Check boxes and radio buttons: BS_CHECKBOX / BS_RADIOBUTTON without the automatic styles,
// so every change of state goes through the control's SetChecked.
template <typename Base>
class Win32Toggle : public Win32Widget<Base> {
public:
    using Win32Widget<Base>::Win32Widget;
    void SetCaption(const std::string& caption) override { this->SetWindowTextUtf8(caption); }
    void OnCommand(int code) override {
        if (code == BN_CLICKED) this->PerformClick();
    }

protected:
    bool LoadChecked() const override {
        return SendMessageW(this->hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    void StoreChecked(bool checked) override {
        SendMessageW(this->hwnd_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
};
using Win32CheckBox = Win32Toggle<CheckBox>;
using Win32RadioButton = Win32Toggle<RadioButton>;

class Win32ListBox : public Win32Widget<ListBox> {
public:
    using Win32Widget::Win32Widget;
    int Count() const override;
    std::string Item(int index) const override;
    void SetItem(int index, const std::string& text) override;
    void Add(const std::string& text) override;
    void Delete(int index) override;
    void Clear() override;
    int ItemIndex() const override;
    void SetItemIndex(int index) override;
    int TextWidth(const std::string& text) const override;
    void SetHorizontalExtent(int width) override;
    Rect ItemRect(int index) const override;
    int ItemAt(Point p) const override;
    void OnCommand(int code) override;
};

class Win32ComboBox : public Win32Widget<ComboBox> {
public:
    using Win32Widget::Win32Widget;
    void SetHint(const std::string& hint) override;
    int Count() const override;
    std::string Item(int index) const override;
    void Add(const std::string& text) override;
    void Delete(int index) override;
    int ItemIndex() const override;
    void SetItemIndex(int index) override;
    std::string Text() const override;
    void SetText(const std::string& text) override { SetWindowTextUtf8(text); }
    void OnCommand(int code) override;
};

// An edit with an up-down buddy; EN_CHANGE from the user runs onChange, text set from code
// runs it through SpinEdit::SetText only.
class Win32SpinEdit : public Win32Widget<SpinEdit> {
public:
    Win32SpinEdit(HWND edit, HWND updown, Tooltips& tips)
        : Win32Widget(edit, tips), updown_(updown) {}
    void SetEnabled(bool enabled) override;
    // EN_CHANGE runs OnEditChange, EN_KILLFOCUS OnKillFocus.
    void OnCommand(int code) override;
    void OnEditChange();
    // When the edit loses the focus: whole numbers are held to 1..30, anything else becomes 1.
    void OnKillFocus();
    HWND UpDown() const { return updown_; }

protected:
    std::string LoadText() const override { return WindowText(); }
    void StoreText(const std::string& text) override;

private:
    HWND updown_;
    bool storing_ = false;
};

class Win32Edit : public Win32Widget<Edit> {
public:
    using Win32Widget::Win32Widget;
    std::string Text() const override { return WindowText(); }
    void SetText(const std::string& text) override { SetWindowTextUtf8(text); }
    void Select(int start, int length) override;
    bool Visible() const override { return IsWindowVisible(hwnd_) != FALSE; }
    void SetVisible(bool visible) override { ShowWindow(hwnd_, visible ? SW_SHOW : SW_HIDE); }
    void SetBounds(const Rect& bounds) override;
    void Focus() override { SetFocus(hwnd_); }
};

class Win32Label : public Label {
public:
    explicit Win32Label(HWND hwnd) : hwnd_(hwnd) {}
    void SetCaption(const std::string& caption) override;
    HWND Hwnd() const { return hwnd_; }
    // Makes the label as wide as its text again, after a change of its font.
    void FitText();

private:
    HWND hwnd_;
};

class Win32PopupMenu : public PopupMenu {
public:
    Win32PopupMenu(HWND owner, int items, int default_item);
    ~Win32PopupMenu() override;
    Win32PopupMenu(const Win32PopupMenu&) = delete;
    Win32PopupMenu& operator=(const Win32PopupMenu&) = delete;
    void SetItemCaption(int index, const std::string& caption) override;
    void SetItemEnabled(int index, bool enabled) override;
    void Popup(Point screen) override;

private:
    HWND owner_;
    HMENU menu_;
};

class Win32OpenDialog : public OpenDialog {
public:
    explicit Win32OpenDialog(HWND& owner) : owner_(owner) {}
    std::optional<std::string> Execute(const std::string& filter) override;

private:
    HWND& owner_;
};

}  // namespace quillo::win32
