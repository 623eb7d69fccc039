// TForm2, the about box: the heading, the mail and page links, and "Ok". Shown modally.
#pragma once

#include <windows.h>

#include <string>

#include "win32/scoped_handle.h"
#include "win32/window_object.h"

namespace quillo::win32 {

class TForm2 {
public:
    static void RegisterClass(HINSTANCE instance);
    struct Links {
        std::string mail_address;  // shown in Label3; opened as "mailto:" and the address
        std::string page_address;  // shown in Label5 and opened as it is
    };
    TForm2(HINSTANCE instance, HWND owner, Links links);
    ~TForm2();
    TForm2(const TForm2&) = delete;
    TForm2& operator=(const TForm2&) = delete;

    // Sets the texts and shows the box, centred on the monitor the user looks at (the main
    // window's while it is on screen, else the pointer's) and laid out at that monitor's DPI;
    // returns when it is closed. The owner takes no input meanwhile.
    void ShowModal(const std::string& heading, const std::string& mail_label,
                   const std::string& page_label);

private:
    template <typename Form>
    friend LRESULT CALLBACK FormWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
    void Label3Click();
    void Label5Click();
    // The box's fonts at its own DPI; the layout follows when it is open.
    void ApplyDpi(UINT dpi);
    void Layout();
    void Place();

    HINSTANCE instance_;
    Links links_;
    HWND owner_;
    HWND hwnd_ = nullptr;
    UINT dpi_ = 96;
    ScopedGdiObject<HFONT> font_;
    ScopedGdiObject<HFONT> bold_;
    ScopedGdiObject<HFONT> underlined_;
    HWND label1_ = nullptr, label2_ = nullptr, label3_ = nullptr, label4_ = nullptr,
         label5_ = nullptr, button1_ = nullptr;
    bool open_ = false;
};

}  // namespace quillo::win32
