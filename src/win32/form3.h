// TForm3, the "Excluded programs" dialog: the entries with Remove, the programs with a visible
// window (icon, name, path) with Add, a name or path typed with Add, and Browse for an
// executable. Shown modally; what each button does is decided by shell/excluded_dialog, this
// window only shows the list and hands the choices over.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app.h"
#include "win32/scoped_handle.h"
#include "win32/win32_controls.h"
#include "win32/window_object.h"

namespace quillo::win32 {

class TForm3 {
public:
    static void RegisterClass(HINSTANCE instance);
    TForm3(HINSTANCE instance, HWND owner, App& app);
    ~TForm3();
    TForm3(const TForm3&) = delete;
    TForm3& operator=(const TForm3&) = delete;

    // Shows the dialog centred on the monitor the user looks at, in the language of the moment
    // and at that monitor's DPI; returns when it is closed. The owner takes no input meanwhile.
    void ShowModal();

private:
    template <typename Form>
    friend LRESULT CALLBACK FormWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
    void SetTexts();
    void ApplyDpi(UINT dpi);
    void Layout();
    void Place();
    // The entries again, with `select` selected (-1: none).
    void FillEntries(int select);
    void FillCandidates();

    void RemoveClick();
    void ChosenAddClick();
    void TypedAddClick();
    void BrowseClick();

    HINSTANCE instance_;
    HWND owner_;
    App& app_;
    HWND hwnd_ = nullptr;
    UINT dpi_ = 96;
    ScopedGdiObject<HFONT> font_;
    HIMAGELIST icons_ = nullptr;
    HWND list_label_ = nullptr, entries_ = nullptr, remove_ = nullptr, windows_label_ = nullptr,
         candidates_ = nullptr, add_chosen_ = nullptr, name_label_ = nullptr, name_ = nullptr,
         add_typed_ = nullptr, browse_ = nullptr, close_ = nullptr;
    std::vector<ProgramImage> candidate_images_;
    std::unique_ptr<Win32OpenDialog> browse_dialog_;
    bool open_ = false;
};

}  // namespace quillo::win32
