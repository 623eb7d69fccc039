// TForm1, the main window on Win32: creates the controls of the form, routes Windows events
// to the controls' events, and provides the MainWindow operations to the core.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>

#include "core/app.h"
#include "platform/controls.h"
#include "win32/form2.h"
#include "win32/form3.h"
#include "win32/win32_controls.h"
#include "win32/win32_picture.h"
#include "win32/services.h"
#include "win32/window_object.h"

namespace quillo::win32 {

// The registered message that a second start of Quillo broadcasts to the running one.
inline constexpr wchar_t kAnotherStartMessage[] = L"Quillo.AnotherStart";

class TForm1 : public MainWindow {
public:
    static void RegisterClasses(HINSTANCE instance);
    explicit TForm1(HINSTANCE instance);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Shows the window once, as the message loop starts; its first activation hides it.
    void ShowFirstTime();
    // Runs the message loop; returns when the process should end.
    int Run();

    // MainWindow
    std::uint32_t Handle() const override;
    bool IsVisible() const override;
    void ShowMainWindow() override;
    void HideMainWindow() override;
    void BringToForeground() override;
    Size ClientSize() const override;
    std::uint32_t Dpi() const override;
    std::int32_t CaptionWidth(const std::string& name) const override;
    void SetCaption(const std::string& caption) override;
    void SetLayered(bool layered) override;
    void SetAlpha(std::uint8_t alpha) override;
    void SetControlBounds(const std::string& name, const Rect& bounds) override;
    void ShowAbout(const std::string& heading, const std::string& mail_label,
                   const std::string& page_label) override;
    void ShowExcludedPrograms() override;
    void Close() override;
    void ExitProcess() override;

private:
    template <typename Form>
    friend LRESULT CALLBACK FormWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    // The id of the form's subclasses of List1, List2 and the inline editor.
    static constexpr UINT_PTR kSubclassId = 1;
    // Subclass procedures of List1 and List2 and of the inline editor; `form` is this form.
    static LRESULT CALLBACK ListProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                     DWORD_PTR form);
    static LRESULT CALLBACK EditorProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                       DWORD_PTR form);
    LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT HandleList(HWND list, UINT msg, WPARAM wp, LPARAM lp);
    // WM_COMMAND: the notification goes to the control that sent it.
    void OnCommand(int code, HWND control);
    // Key preview and Tab navigation for every message of the thread.
    bool PreTranslate(MSG& msg);
    void CreateControls();
    HWND CreateChild(const wchar_t* cls, const std::string& name, DWORD style, int id,
                     DWORD ex_style = 0);
    // Takes a new DPI: the font of every control, the picture's lines, the window's icons.
    // The layout follows with the next resize.
    // Loads the notification area's icon at the primary monitor's scale of now and shows it
    // when that changed.
    void RefreshTrayIcon();
    void ApplyDpi(UINT dpi);
    // The window at the design client size scaled to its DPI, centred on its monitor.
    void PlaceAtDpi();
    SIZE MinimumOuterSize() const;

    HINSTANCE instance_;
    HWND hwnd_ = nullptr;
    HWND app_window_ = nullptr;  // hidden top-level window standing for the program
    UINT dpi_ = 96;
    // The window's font at each DPI it has met (a handful at most): none is deleted while a
    // control may still hold it.
    std::map<UINT, ScopedGdiObject<HFONT>> fonts_;
    HFONT font_ = nullptr;
    HICON icon_ = nullptr;  // the notification area's
    Tooltips tips_;
    std::map<std::string, HWND> by_name_;
    std::map<HWND, Win32Control*> command_targets_;

    std::unique_ptr<Win32Services> services_;
    UINT another_start_ = RegisterWindowMessageW(kAnotherStartMessage);

    // Controls.
    std::unique_ptr<Win32Button> button1_, button2_, button3_, button4_, button5_, button6_,
        button7_, button8_;
    std::unique_ptr<Win32ListBox> list1_, list2_;
    std::unique_ptr<Win32CheckBox> cb2_, use_mouse_, checkbox1_, checkbox2_, checkbox3_;
    std::unique_ptr<Win32RadioButton> use_left_, use_middle_, use_right_;
    std::unique_ptr<Win32SpinEdit> se_;
    std::unique_ptr<Win32Picture> image1_;
    std::unique_ptr<Win32ComboBox> msl_, lang_;
    std::unique_ptr<Win32Edit> inline_editor_;
    std::unique_ptr<Win32Label> label1_;
    std::unique_ptr<Win32PopupMenu> pm_, act_;
    std::unique_ptr<Win32OpenDialog> od_;
    std::unique_ptr<MainControls> controls_;
    std::unique_ptr<App> app_;
    std::unique_ptr<TForm2> about_;
    std::unique_ptr<TForm3> excluded_;
};

}  // namespace quillo::win32
