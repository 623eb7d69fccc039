// TForm1, the main window on Win32: creates the controls of the form, routes Windows events
// to the controls' events, and provides the MainWindow operations to the core.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>

#include "core/app.h"
#include "platform/controls.h"
#include "storage/settings_file.h"
#include "win32/form2.h"
#include "win32/win32_controls.h"
#include "win32/win32_picture.h"
#include "win32/win32_storage.h"
#include "win32/win32_system.h"

namespace quillo::win32 {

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
    void SetCaption(const std::string& caption) override;
    void SetLayered(bool layered) override;
    void SetAlpha(std::uint8_t alpha) override;
    void SetControlBounds(const std::string& name, const Rect& bounds) override;
    void ShowAbout(const std::string& heading, const std::string& mail_label,
                   const std::string& page_label) override;
    void Close() override;
    void ExitProcess() override;

private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK ListProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK EditorProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT HandleList(HWND list, UINT msg, WPARAM wp, LPARAM lp);
    void OnCommand(int id, int code, HWND control);
    // Key preview and Tab navigation for every message of the thread.
    bool PreTranslate(MSG& msg);
    void CreateControls();
    HWND CreateChild(const wchar_t* cls, const std::string& name, DWORD style, int id,
                     DWORD ex_style = 0);

    HINSTANCE instance_;
    HWND hwnd_ = nullptr;
    HWND app_window_ = nullptr;  // hidden top-level window standing for the program
    ScopedGdiObject<HFONT> font_;
    HICON icon_ = nullptr;
    UINT taskbar_created_ = 0;
    Tooltips tips_;
    std::map<std::string, HWND> by_name_;
    std::map<HWND, WNDPROC> list_procs_;
    WNDPROC editor_proc_ = nullptr;

    // Platform services.
    Win32Cursor cursor_;
    Win32Clock clock_;
    Win32MessagePump pump_;
    Win32Screen screen_;
    Win32Dialogs dialogs_;
    Win32Shell shell_;
    Win32Desktop desktop_;
    Win32Autostart autostart_;
    Win32HookLibrary hooks_;
    std::unique_ptr<Win32TrayIcon> tray_;
    Win32Process process_;
    Win32FileStore store_;
    AnsiCodePage code_page_;
    std::unique_ptr<SettingsFile> settings_;

    // Controls.
    std::unique_ptr<Win32Button> button1_, button2_, button3_, button4_, button5_, button6_,
        button7_;
    std::unique_ptr<Win32ListBox> list1_, list2_;
    std::unique_ptr<Win32CheckBox> cb2_, use_mouse_, checkbox1_, checkbox2_;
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
};

}  // namespace quillo::win32
