// The main window's subclasses of List1, List2 and the inline editor: the two lists scroll
// together, report their keys and mouse buttons, and List2 opens its menu and takes dropped
// files; the editor takes Enter and Esc.
#include "win32/form1.h"

#include <commctrl.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "shell/main_form.h"
#include "win32/guard.h"
#include "win32/wide_text.h"

namespace quillo::win32 {

// The form's pointer comes in as the subclass reference data. The subclass takes itself off at
// WM_NCDESTROY, the last message a window gets, and still passes that message on so that the list
// can finish its own teardown.
LRESULT CALLBACK TForm1::ListProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                  DWORD_PTR form) {
    if (msg == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, &TForm1::ListProc, kSubclassId);
        return DefSubclassProc(hwnd, msg, wp, lp);
    }
    return reinterpret_cast<TForm1*>(form)->HandleList(hwnd, msg, wp, lp);
}

// Serves both lists. A case that breaks goes on to the list's own handling at the end; a case that
// returns has either consumed the message or already called that handling itself.
LRESULT TForm1::HandleList(HWND list, UINT msg, WPARAM wp, LPARAM lp) {
    Win32ListBox& self = list == list1_->Hwnd() ? *list1_ : *list2_;
    Win32ListBox& other = list == list1_->Hwnd() ? *list2_ : *list1_;
    // The halves are read as signed, since a point can lie left of or above the client area:
    // 0xFFFE must become -2, not 65534.
    Point at{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    switch (msg) {
        case WM_VSCROLL:
            // Scrolling with a list's own scroll bar moves the other list too; the mirrored
            // message carries lParam 1 and is not mirrored back.
            if (lp == 0) {
                // The list has not handled this message yet, so this is the position left by the
                // one before. The SB_ENDSCROLL that closes a scroll bar action brings the final
                // position across.
                int pos = GetScrollPos(list, SB_VERT);
                PostMessageW(other.Hwnd(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, pos), 1);
            }
            break;
        case WM_KEYUP:
            if (self.onKeyUp) Guarded([&] { self.onKeyUp(static_cast<int>(wp)); });
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            // The handler runs before the list's own handling, so it still sees the selection as
            // it was before this press.
            if (self.onMouseDown) {
                MouseKey key = msg == WM_LBUTTONDOWN   ? MouseKey::Left
                               : msg == WM_RBUTTONDOWN ? MouseKey::Right
                                                       : MouseKey::Middle;
                Guarded([&] { self.onMouseDown(key, at); });
            }
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: {
            // Here the list goes first, so the handler sees the state after the release. The
            // result is kept and returned, because a break would hand the message to the list
            // twice.
            LRESULT result = DefSubclassProc(list, msg, wp, lp);
            if (self.onMouseUp) {
                MouseKey key = msg == WM_LBUTTONUP   ? MouseKey::Left
                               : msg == WM_RBUTTONUP ? MouseKey::Right
                                                     : MouseKey::Middle;
                Guarded([&] { self.onMouseUp(key, at); });
            }
            return result;
        }
        case WM_CONTEXTMENU:
            if (list == list2_->Hwnd()) {
                POINT screen{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
                // The keyboard's menu key sends -1, -1 instead of a point; the menu then opens at
                // the mouse pointer.
                if (screen.x == -1 && screen.y == -1) GetCursorPos(&screen);
                POINT client = screen;
                ScreenToClient(list, &client);
                // The handler takes the point in the list's client coordinates and runs before the
                // menu opens, while the menu itself takes screen coordinates.
                Guarded([&] {
                    List2ContextPopup(*app_, {client.x, client.y});
                    act_->Popup({screen.x, screen.y});
                });
                return 0;
            }
            break;
        case WM_DROPFILES: {
            auto drop = reinterpret_cast<HDROP>(wp);
            UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
            std::vector<std::string> files;
            for (UINT i = 0; i < count; ++i) {
                // Whole paths, however long.
                UINT length = DragQueryFileW(drop, i, nullptr, 0);
                // The length leaves out the terminating null: a path of 8 characters needs a
                // buffer of 9, cut back to 8 afterwards.
                std::wstring name(length + 1, L'\0');
                DragQueryFileW(drop, i, name.data(), length + 1);
                name.resize(length);
                files.push_back(Narrow(name));
            }
            POINT p{};
            // The point must be read before DragFinish, which frees the drop data. The paths are
            // already copies.
            DragQueryPoint(drop, &p);
            DragFinish(drop);
            Guarded([&] { WMDropFiles(*app_, files, {p.x, p.y}); });
            return 0;
        }
        default:
            break;
    }
    return DefSubclassProc(list, msg, wp, lp);
}

LRESULT CALLBACK TForm1::EditorProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                    DWORD_PTR form) {
    if (msg == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, &TForm1::EditorProc, kSubclassId);
        return DefSubclassProc(hwnd, msg, wp, lp);
    }
    auto* self = reinterpret_cast<TForm1*>(form);
    if (msg == WM_CHAR && self->inline_editor_->onKeyPress) {
        // Characters beyond ASCII become null rather than being cut to one byte: U+010D would
        // otherwise turn into 0x0D and pass for Enter.
        char key = wp < 0x80 ? static_cast<char>(wp) : '\0';
        if (key == '\r' || key == 27) {
            Guarded([&] { self->inline_editor_->onKeyPress(key); });
            return 0;  // no beep for Enter and Esc in a one-line edit
        }
    }
    // Asks dialog-style keyboard handling to leave Enter and Esc to the editor, so that they
    // arrive above as WM_CHAR.
    if (msg == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
    return DefSubclassProc(hwnd, msg, wp, lp);
}

}  // namespace quillo::win32
