// How an event from the user or the system reaches a handler: an error that ends the handler
// shows in the application's error box, and the program goes on. A loop that pumps messages
// therefore survives a failing handler nested inside it.
#pragma once

#include <utility>

#include "platform/framework_error.h"
#include "platform/system.h"

namespace quillo {

template <typename Fn>
void Dispatch(Dialogs& dialogs, Fn&& handler) {
    try {
        std::forward<Fn>(handler)();
    } catch (const FrameworkError& e) {
        if (!e.Quiet()) dialogs.ShowError(e.what());
    }
}

}  // namespace quillo
