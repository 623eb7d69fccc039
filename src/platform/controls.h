// The controls the core drives. The behaviour every implementation shares lives here:
// performing a click runs the handler even when the control is disabled; a check box's handler
// runs whenever its state changes, also when code sets it; a radio button's whenever it becomes
// selected; setting a control to the state it already has runs nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace quillo {

using Handler = std::function<void()>;

class Control {
public:
    virtual ~Control() = default;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void SetHint(const std::string& hint) = 0;
};

class Button : public Control {
public:
    virtual std::string Caption() const = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    void PerformClick() {
        if (onClick) onClick();
    }
    Handler onClick;
};

class CheckBox : public Control {
public:
    virtual void SetCaption(const std::string& caption) = 0;
    bool Checked() const { return LoadChecked(); }
    void SetChecked(bool checked) {
        if (checked == LoadChecked()) return;
        StoreChecked(checked);
        if (onClick) onClick();
    }
    // A click by the user toggles the state.
    void PerformClick() { SetChecked(!Checked()); }
    Handler onClick;

protected:
    virtual bool LoadChecked() const = 0;
    virtual void StoreChecked(bool checked) = 0;
};

class RadioButton : public Control {
public:
    virtual void SetCaption(const std::string& caption) = 0;
    bool Checked() const { return LoadChecked(); }
    // Selecting one deselects the others of its group.
    void SetChecked(bool checked) {
        if (checked == LoadChecked()) return;
        if (checked) {
            for (RadioButton* other : group_) {
                if (other != this) other->StoreChecked(false);
            }
        }
        StoreChecked(checked);
        if (checked && onClick) onClick();
    }
    void PerformClick() { SetChecked(true); }
    // Makes the buttons one group.
    static void Group(const std::vector<RadioButton*>& buttons) {
        for (RadioButton* b : buttons) b->group_ = buttons;
    }
    Handler onClick;

protected:
    virtual bool LoadChecked() const = 0;
    virtual void StoreChecked(bool checked) = 0;

private:
    std::vector<RadioButton*> group_;
};

enum class MouseKey { Left, Right, Middle };

class ListBox : public Control {
public:
    virtual int Count() const = 0;
    virtual std::string Item(int index) const = 0;
    virtual void SetItem(int index, const std::string& text) = 0;
    virtual void Add(const std::string& text) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    // -1 when nothing is selected. Setting it runs no handler.
    virtual int ItemIndex() const = 0;
    virtual void SetItemIndex(int index) = 0;
    // Width in pixels of a text in the list's font.
    virtual int TextWidth(const std::string& text) const = 0;
    virtual void SetHorizontalExtent(int width) = 0;
    // Rectangle of a line in the list's own coordinates.
    virtual Rect ItemRect(int index) const = 0;
    // The line at a point of the list's own coordinates, -1 for none.
    virtual int ItemAt(Point p) const = 0;

    Handler onClick;
    Handler onDblClick;
    std::function<void(int key)> onKeyUp;
    std::function<void(MouseKey key, Point p)> onMouseDown;
    std::function<void(MouseKey key, Point p)> onMouseUp;
};

class ComboBox : public Control {
public:
    virtual int Count() const = 0;
    virtual std::string Item(int index) const = 0;
    virtual void Add(const std::string& text) = 0;
    virtual void Delete(int index) = 0;
    virtual int ItemIndex() const = 0;
    virtual void SetItemIndex(int index) = 0;
    // The edit field (for a list without an edit field, the selected item's text).
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
    Handler onChange;
};

// A whole-number spin box whose text the user may still type freely.
class SpinEdit : public Control {
public:
    std::string Text() const { return LoadText(); }
    // Runs the change handler when the text differs from the present one.
    void SetText(const std::string& text) {
        if (text == LoadText()) return;
        StoreText(text);
        if (onChange) onChange();
    }
    Handler onChange;

protected:
    virtual std::string LoadText() const = 0;
    virtual void StoreText(const std::string& text) = 0;
};

class Edit : public Control {
public:
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual void Select(int start, int length) = 0;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetBounds(const Rect& bounds) = 0;
    virtual void Focus() = 0;
    std::function<void(char key)> onKeyPress;
};

class Label {
public:
    virtual ~Label() = default;
    virtual void SetCaption(const std::string& caption) = 0;
};

struct Color {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(Color x, Color y) { return x.r == y.r && x.g == y.g && x.b == y.b; }
};
inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kRed{255, 0, 0};
inline constexpr Color kBlue{0, 0, 255};

class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void SetPenColor(Color c) = 0;
    virtual void SetBrushColor(Color c) = 0;
    virtual void FillRect(const Rect& r) = 0;   // with the brush
    virtual void Ellipse(const Rect& box) = 0;  // outlined with the pen, filled with the brush
    virtual void MoveTo(Point p) = 0;
    virtual void LineTo(Point p) = 0;
};

class Picture {
public:
    virtual ~Picture() = default;
    virtual Canvas& GetCanvas() = 0;
    virtual Size ClientSize() const = 0;
    virtual void ResizeBitmap(Size size) = 0;
    // A screen point in the picture's pixel coordinates.
    virtual Point ScreenToPicture(Point screen) const = 0;
    Handler onDblClick;
    std::function<void(MouseKey key)> onMouseUp;
};

class PopupMenu {
public:
    virtual ~PopupMenu() = default;
    virtual void SetItemCaption(int index, const std::string& caption) = 0;
    // A disabled item shows greyed and cannot be chosen.
    virtual void SetItemEnabled(int index, bool enabled) = 0;
    // Opens the menu at a screen point; a chosen item runs onItemClick with its position.
    virtual void Popup(Point screen) = 0;
    std::function<void(int index)> onItemClick;
};

// The main window itself, and the program around it.
class MainWindow {
public:
    virtual ~MainWindow() = default;
    // Identifies the window to the hook library.
    virtual std::uint32_t Handle() const = 0;
    virtual bool IsVisible() const = 0;
    // Shows or hides the main window and the application's own top-level window (the one
    // that owns the taskbar button), without running any of the form's events.
    virtual void ShowMainWindow() = 0;
    virtual void HideMainWindow() = 0;
    virtual void BringToForeground() = 0;
    virtual Size ClientSize() const = 0;
    // The window's dots per inch: 96 at 100 % scaling, that of its monitor on a per-monitor
    // aware system. The layout and the picture are in 96-dpi design units scaled by it.
    virtual std::uint32_t Dpi() const = 0;
    // The width in pixels that a button's, check box's or radio button's caption takes,
    // measured in the window's font, with a button's edges or a check box's box and the gap
    // before the text; 0 for other controls.
    virtual std::int32_t CaptionWidth(const std::string& name) const = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    // Translucency: the layered style, and the alpha while it is set (0..255).
    virtual void SetLayered(bool layered) = 0;
    virtual void SetAlpha(std::uint8_t alpha) = 0;
    // Moves a control of the form (by its name) to new bounds in client pixels.
    virtual void SetControlBounds(const std::string& name, const Rect& bounds) = 0;
    // Shows the about box modally with its texts; returns when it is closed.
    virtual void ShowAbout(const std::string& heading, const std::string& mail_label,
                           const std::string& page_label) = 0;
    // Shows the "Excluded programs" dialog modally; returns when it is closed.
    virtual void ShowExcludedPrograms() = 0;
    // Asks the window to close; the close handler ends the process.
    virtual void Close() = 0;
    virtual void ExitProcess() = 0;
};

class OpenDialog {
public:
    virtual ~OpenDialog() = default;
    // The chosen file's full path, or nothing when cancelled. `filter` lists the file types as
    // "name|patterns|name|patterns", the first one active.
    virtual std::optional<std::string> Execute(const std::string& filter) = 0;
};

}  // namespace quillo
