// In-memory controls with the same behaviour as the real ones, and a canvas that records
// what is drawn.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls.h"

namespace quillo {

// What every control shares: enabled state and hint, as plain fields a test can read and set.
template <typename Base>
class MemoryWidget : public Base {
public:
    bool Enabled() const override { return enabled; }
    void SetEnabled(bool e) override { enabled = e; }
    void SetHint(const std::string& h) override { hint = h; }
    // RecordingRuns reads this flag of Button1: a test that sets it to false while Stopped is
    // false makes the key handler act as if a recording ran.
    bool enabled = true;
    std::string hint;
};

class MemoryButton : public MemoryWidget<Button> {
public:
    std::string Caption() const override { return caption; }
    void SetCaption(const std::string& c) override { caption = c; }
    // Starts empty. With language 0 or 1, Button2Click starts a recording only while Button2 shows
    // that language's record caption, so a test needs it set first.
    std::string caption;
};

// Holds only the stored bit. Checked and SetChecked stay with Base, which reaches the bit through
// the two protected functions; assigning the field directly runs no code of Base.
template <typename Base>
class MemoryToggle : public MemoryWidget<Base> {
public:
    void SetCaption(const std::string& c) override { caption = c; }
    bool checked = false;
    std::string caption;

protected:
    bool LoadChecked() const override { return checked; }
    void StoreChecked(bool c) override { checked = c; }
};
using MemoryCheckBox = MemoryToggle<CheckBox>;
using MemoryRadioButton = MemoryToggle<RadioButton>;

class MemoryListBox : public MemoryWidget<ListBox> {
public:
    static constexpr int kItemHeight = 13;
    static constexpr int kCharWidth = 6;

    int Count() const override { return static_cast<int>(items.size()); }
    // An index outside the list throws std::out_of_range; -1 does too, because the cast turns it
    // into a huge number.
    std::string Item(int index) const override { return items.at(static_cast<size_t>(index)); }
    void SetItem(int index, const std::string& text) override {
        items.at(static_cast<size_t>(index)) = text;
    }
    void Add(const std::string& item) override { items.push_back(item); }
    void Delete(int index) override;
    void Clear() override {
        items.clear();
        // The selection goes with the rows, or it would point at an entry that no longer exists.
        item_index = -1;
    }
    int ItemIndex() const override { return item_index; }
    // An index at or past the end selects nothing: with three rows, 3 gives -1. That is why
    // Button2Click adds the new row before it selects it.
    void SetItemIndex(int index) override { item_index = index < Count() ? index : -1; }
    int TextWidth(const std::string& text) const override {
        // Counts bytes at a fixed width, so a test can work out the result: five bytes measure 30.
        return static_cast<int>(text.size()) * kCharWidth;
    }
    void SetHorizontalExtent(int w) override { extent = w; }
    Rect ItemRect(int index) const override;
    int ItemAt(Point p) const override;

    std::vector<std::string> items;
    int item_index = -1;
    int extent = 0;
    // Bounds the hit test and the row rectangles; the horizontal extent is only recorded and
    // changes neither.
    int width = 329;
};

class MemoryComboBox : public MemoryWidget<ComboBox> {
public:
    int Count() const override { return static_cast<int>(items.size()); }
    std::string Item(int index) const override { return items.at(static_cast<size_t>(index)); }
    void Add(const std::string& item) override { items.push_back(item); }
    void Delete(int index) override;
    int ItemIndex() const override { return item_index; }
    void SetItemIndex(int index) override;
    std::string Text() const override { return text; }
    // Changes the text alone: the selected index stays, even when the text no longer matches that
    // item.
    void SetText(const std::string& t) override { text = t; }

    std::vector<std::string> items;
    int item_index = -1;
    std::string text;
};

class MemorySpinEdit : public MemoryWidget<SpinEdit> {
public:
    // Text typed by the user: stored, then the change handler runs.
    void Type(const std::string& t) { SetText(t); }
    // Assigning this field skips SetText. MemoryControls does so to put the first scale in place
    // before the App is built.
    std::string text;

protected:
    std::string LoadText() const override { return text; }
    void StoreText(const std::string& t) override { text = t; }
};

class MemoryEdit : public MemoryWidget<Edit> {
public:
    std::string Text() const override { return text; }
    void SetText(const std::string& t) override { text = t; }
    void Select(int start, int length) override {
        selection_start = start;
        selection_length = length;
    }
    bool Visible() const override { return visible; }
    void SetVisible(bool v) override { visible = v; }
    void SetBounds(const Rect& b) override { bounds = b; }
    // Nothing here sets the flag back, not even hiding the editor, so a test that expects a second
    // focus clears it first.
    void Focus() override { focused = true; }

    bool visible = false, focused = false;
    std::string text;
    int selection_start = 0, selection_length = 0;
    Rect bounds;
};

class MemoryLabel : public Label {
public:
    void SetCaption(const std::string& c) override { caption = c; }
    std::string caption;
};

// Records drawing: every line with its pen colour, every fill and ellipse.
class MemoryCanvas : public Canvas {
public:
    struct Line {
        Point from, to;
        Color color;
    };
    struct Shape {
        Rect rect;
        // The colours are copied at the time of drawing. DrawStartDot turns the brush white again
        // after its ellipse, yet the recorded shape keeps the blue.
        Color pen, brush;
    };
    void SetPenColor(Color c) override { pen = c; }
    void SetBrushColor(Color c) override { brush = c; }
    // A fill does not drop what was drawn before it, so the lines of repeated drawings add up
    // until Reset.
    void FillRect(const Rect& r) override { fills.push_back({r, pen, brush}); }
    void Ellipse(const Rect& box) override { ellipses.push_back({box, pen, brush}); }
    void MoveTo(Point p) override { position = p; }
    void LineTo(Point p) override {
        // The line starts where the last move or line ended. One DrawStroke therefore records
        // three lines: a black shaft and two red arrowhead sides, both starting at the shaft's
        // end.
        lines.push_back({position, p, pen});
        position = p;
    }
    // Forgets the records only; pen, brush and position carry over to the next drawing.
    void Reset() {
        lines.clear();
        fills.clear();
        ellipses.clear();
    }

    Color pen = kBlack, brush = kWhite;
    Point position;
    std::vector<Line> lines;
    std::vector<Shape> fills, ellipses;
};

class MemoryPicture : public Picture {
public:
    Canvas& GetCanvas() override { return canvas; }
    Size ClientSize() const override { return size; }
    // Records the new bitmap size and leaves the client size alone, so a test can compare the two.
    void ResizeBitmap(Size s) override { bitmap = s; }
    Point ScreenToPicture(Point screen) const override {
        // With the origin at 100, 100 the screen point 150, 130 becomes 50, 30. Nothing is
        // clamped: a cursor left of the picture gives a negative x.
        return {screen.x - origin.x, screen.y - origin.y};
    }
    MemoryCanvas canvas;
    Size size{209, 281};
    Size bitmap{209, 281};
    Point origin{100, 100};  // the picture's top-left corner on the screen
};

class MemoryPopupMenu : public PopupMenu {
public:
    void SetItemCaption(int index, const std::string& caption) override;
    void SetItemEnabled(int index, bool enabled) override;
    // Returns at once and picks no item; a test calls the item's handler itself.
    void Popup(Point screen) override { popups.push_back(screen); }
    std::vector<std::string> captions;
    std::vector<bool> enabled;  // by index; items never set are enabled
    std::vector<Point> popups;
};

class MemoryMainWindow : public MainWindow {
public:
    std::uint32_t Handle() const override { return handle; }
    bool IsVisible() const override { return visible; }
    void ShowMainWindow() override { visible = true; }
    void HideMainWindow() override { visible = false; }
    void BringToForeground() override { ++foreground_requests; }
    Size ClientSize() const override { return client; }
    std::uint32_t Dpi() const override { return dpi; }
    std::int32_t CaptionWidth(const std::string& name) const override {
        const auto it = caption_widths.find(name);
        // A name without an entry measures 0.
        return it == caption_widths.end() ? 0 : it->second;
    }
    void SetCaption(const std::string& c) override { caption = c; }
    void SetLayered(bool l) override { layered = l; }
    // Keeps the whole sequence, so the steps of a fade can be checked in order.
    void SetAlpha(std::uint8_t a) override { alphas.push_back(a); }
    void SetControlBounds(const std::string& name, const Rect& bounds) override;
    void ShowExcludedPrograms() override {
        ++excluded_dialogs;
        // Runs before the call returns, as if the user acted while the dialog was open. The count
        // has already gone up by then, and an empty function is skipped because calling it would
        // throw.
        if (in_excluded_dialog) in_excluded_dialog();
    }
    int excluded_dialogs = 0;
    // What the user does while the "Excluded programs" dialog is up.
    std::function<void()> in_excluded_dialog;
    void ShowAbout(const std::string& heading, const std::string& mail_label,
                   const std::string& page_label) override {
        about.push_back({heading, mail_label, page_label});
    }
    void Close() override { ++close_requests; }
    // Only sets a flag and returns, so the code after the call still runs in a test.
    void ExitProcess() override { exited = true; }

    std::uint32_t handle = 0x1234;
    bool visible = false, layered = false, exited = false;
    int foreground_requests = 0, close_requests = 0;
    std::vector<std::vector<std::string>> about;  // heading, mail label, page label per showing
    Size client{588, 370};
    // At 96 one design unit is one pixel; at 144 a stroke of scale 16 is drawn 24 pixels long.
    std::uint32_t dpi = 96;
    std::map<std::string, std::int32_t> caption_widths;  // none: every caption fits
    std::string caption;
    std::vector<std::uint8_t> alphas;
    std::vector<std::pair<std::string, Rect>> bounds;  // latest bounds per control
};

class MemoryOpenDialog : public OpenDialog {
public:
    std::optional<std::string> Execute(const std::string& filter) override {
        ++executions;
        last_filter = filter;
        // The answer stays in place, so each showing gives the same result until the test changes
        // it; left unset, it returns no file.
        return answer;
    }
    std::optional<std::string> answer;
    int executions = 0;
    std::string last_filter;
};

}  // namespace quillo
