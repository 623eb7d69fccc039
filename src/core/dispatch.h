// How an event from the user or the system reaches a handler, in the program (every window
// procedure, through win32/guard.h) and in the tests alike: an error that ends the handler shows
// in the application's error box, and the program goes on. A loop that pumps messages
// therefore survives a failing handler nested inside it.
#pragma once

#include <exception>
#include <utility>

#include "platform/framework_error.h"
#include "platform/system.h"

namespace quillo {

template <typename Fn>
void Dispatch(Dialogs& dialogs, Fn&& handler) {
    try {
        std::forward<Fn>(handler)();
    } catch (const FrameworkError& e) {
        // An error the user has already been told about ends the handler without a second box.
        if (!e.Quiet()) dialogs.ShowError(e.what());
    } catch (const std::exception& e) {
        dialogs.ShowError(e.what());
    }
}

}  // namespace quillo
