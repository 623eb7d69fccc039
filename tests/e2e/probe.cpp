// A small Windows program the end-to-end tests use to look at Quillo's windows from inside the
// Wine desktop (the X side sees only the desktop as a whole).
//
//   e2e_probe find <class>                      prints "visible left top right bottom title"
//   e2e_probe wait <class> <ms> [visible|hidden] waits until the window is there in that state
//   e2e_probe gone <class> <ms>                 waits until no window of the class is left
//   e2e_probe count <class>                     prints how many top-level windows have the class
//   e2e_probe close <class>                     asks the window to close
//   e2e_probe child <class> <text>              prints "checked enabled visible" of the child
//                                               window with that text (a control)
//   e2e_probe click <class> <text>              clicks the button (or check box) with that text
//   e2e_probe text <class> <ctrl-class> <n>     prints the text of the n-th child of that class
//   e2e_probe target <x> <y> <w> <h> <file>     shows a window there that counts the middle
//                                               button's presses and releases it receives,
//                                               writing "presses releases" to the file; runs
//                                               until the file "<file>.stop" appears
//
// Exit code 0 on success, 1 when the condition was not met, 2 on bad usage.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Count {
    const wchar_t* cls;
    int n;
};

BOOL CALLBACK CountWindows(HWND hwnd, LPARAM lp) {
    auto* count = reinterpret_cast<Count*>(lp);
    wchar_t name[256];
    if (GetClassNameW(hwnd, name, 256) && lstrcmpW(name, count->cls) == 0) ++count->n;
    return TRUE;
}

struct Target {
    const wchar_t* file;
    int presses = 0;
    int releases = 0;
};
Target* g_target = nullptr;

void WriteCounts() {
    if (FILE* f = _wfopen(g_target->file, L"w")) {
        std::fprintf(f, "%d %d\n", g_target->presses, g_target->releases);
        std::fclose(f);
    }
}

LRESULT CALLBACK TargetProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_MBUTTONDOWN || msg == WM_NCMBUTTONDOWN) {
        ++g_target->presses;
        WriteCounts();
    } else if (msg == WM_MBUTTONUP || msg == WM_NCMBUTTONUP) {
        ++g_target->releases;
        WriteCounts();
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

int RunTarget(int x, int y, int w, int h, const wchar_t* file) {
    Target target{file};
    g_target = &target;
    WriteCounts();
    WNDCLASSW wc{};
    wc.lpfnWndProc = TargetProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = L"QuilloClickTarget";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"Click target",
                                WS_POPUP | WS_BORDER | WS_VISIBLE, x, y, w, h, nullptr, nullptr,
                                wc.hInstance, nullptr);
    if (!hwnd) return 1;
    std::wstring stop = std::wstring(file) + L".stop";
    SetTimer(hwnd, 1, 50, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER && GetFileAttributesW(stop.c_str()) != INVALID_FILE_ATTRIBUTES) {
            break;
        }
        DispatchMessageW(&msg);
    }
    return 0;
}

struct ChildSearch {
    const wchar_t* cls = nullptr;
    const wchar_t* text = nullptr;
    int index = 0;
    HWND found = nullptr;
};

BOOL CALLBACK FindChild(HWND hwnd, LPARAM lp) {
    auto* search = reinterpret_cast<ChildSearch*>(lp);
    wchar_t buffer[512] = {};
    if (search->text) {
        GetWindowTextW(hwnd, buffer, 512);
        if (lstrcmpW(buffer, search->text) != 0) return TRUE;
    } else {
        GetClassNameW(hwnd, buffer, 512);
        if (lstrcmpiW(buffer, search->cls) != 0 || search->index-- > 0) return TRUE;
    }
    search->found = hwnd;
    return FALSE;
}

bool StateMatches(HWND hwnd, const std::wstring& state) {
    if (!hwnd) return false;
    if (state == L"visible") return IsWindowVisible(hwnd) != FALSE;
    if (state == L"hidden") return IsWindowVisible(hwnd) == FALSE;
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return 2;
    std::wstring command = argv[1];
    if (command == L"target" && argc >= 7) {
        return RunTarget(_wtoi(argv[2]), _wtoi(argv[3]), _wtoi(argv[4]), _wtoi(argv[5]), argv[6]);
    }
    const wchar_t* cls = argv[2];
    if (command == L"find") {
        HWND hwnd = FindWindowW(cls, nullptr);
        if (!hwnd) return 1;
        RECT r{};
        GetWindowRect(hwnd, &r);
        wchar_t title[512] = {};
        GetWindowTextW(hwnd, title, 512);
        std::printf("%d %ld %ld %ld %ld %ls\n", IsWindowVisible(hwnd) ? 1 : 0, r.left, r.top,
                    r.right, r.bottom, title);
        return 0;
    }
    if (command == L"wait" && argc >= 4) {
        DWORD timeout = static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 10));
        std::wstring state = argc >= 5 ? argv[4] : L"exists";
        DWORD start = GetTickCount();
        while (!StateMatches(FindWindowW(cls, nullptr), state)) {
            if (GetTickCount() - start > timeout) return 1;
            Sleep(20);
        }
        return 0;
    }
    if (command == L"gone" && argc >= 4) {
        DWORD timeout = static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 10));
        DWORD start = GetTickCount();
        while (FindWindowW(cls, nullptr)) {
            if (GetTickCount() - start > timeout) return 1;
            Sleep(20);
        }
        return 0;
    }
    if (command == L"count") {
        Count count{cls, 0};
        EnumWindows(&CountWindows, reinterpret_cast<LPARAM>(&count));
        std::printf("%d\n", count.n);
        return 0;
    }
    if (command == L"child" && argc >= 4) {
        HWND parent = FindWindowW(cls, nullptr);
        ChildSearch search;
        search.text = argv[3];
        if (parent) EnumChildWindows(parent, &FindChild, reinterpret_cast<LPARAM>(&search));
        if (!search.found) return 1;
        bool checked = SendMessageW(search.found, BM_GETCHECK, 0, 0) == BST_CHECKED;
        std::printf("%d %d %d\n", checked ? 1 : 0, IsWindowEnabled(search.found) ? 1 : 0,
                    IsWindowVisible(search.found) ? 1 : 0);
        return 0;
    }
    if (command == L"click" && argc >= 4) {
        HWND parent = FindWindowW(cls, nullptr);
        ChildSearch search;
        search.text = argv[3];
        if (parent) EnumChildWindows(parent, &FindChild, reinterpret_cast<LPARAM>(&search));
        if (!search.found) return 1;
        SendMessageW(search.found, BM_CLICK, 0, 0);
        return 0;
    }
    if (command == L"text" && argc >= 5) {
        HWND parent = FindWindowW(cls, nullptr);
        ChildSearch search;
        search.cls = argv[3];
        search.index = _wtoi(argv[4]);
        if (parent) EnumChildWindows(parent, &FindChild, reinterpret_cast<LPARAM>(&search));
        if (!search.found) return 1;
        wchar_t buffer[2048] = {};
        GetWindowTextW(search.found, buffer, 2048);
        std::printf("%ls\n", buffer);
        return 0;
    }
    if (command == L"close") {
        HWND hwnd = FindWindowW(cls, nullptr);
        if (!hwnd) return 1;
        PostMessageW(hwnd, WM_CLOSE, 0, 0);
        return 0;
    }
    return 2;
}
