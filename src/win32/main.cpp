// The program entry: one instance at a time, the two windows, the message loop.
#include <windows.h>
#include <commctrl.h>

#include "win32/form1.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // An auto-reset event that starts signalled lets exactly one instance through; a second
    // one finds it taken and ends at once, before touching any window or setting. It only asks
    // the running one to bring its window forward (a user who starts Quillo again is looking
    // for it: its icon may sit hidden in the overflow area). The foreground, which Windows gives
    // to the program the user has just started, passes only to the windows that take this
    // message while they handle it (BSF_ALLOWSFW), never to every process on the desktop.
    HANDLE instance_event = CreateEventW(nullptr, FALSE, TRUE, L"QUILLO_MESSAGE");
    if (!instance_event || WaitForSingleObject(instance_event, 10) != WAIT_OBJECT_0) {
        if (const UINT show = RegisterWindowMessageW(quillo::win32::kAnotherStartMessage)) {
            DWORD recipients = BSM_APPLICATIONS;
            BroadcastSystemMessageW(BSF_POSTMESSAGE | BSF_ALLOWSFW | BSF_IGNORECURRENTTASK,
                                    &recipients, show, 0, 0);
        }
        return 0;
    }
    // The event stays held until the process ends.

    INITCOMMONCONTROLSEX controls{sizeof(controls),
                                  ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    quillo::win32::TForm1::RegisterClasses(instance);
    quillo::win32::TForm1 form(instance);
    form.ShowFirstTime();
    return form.Run();
}
