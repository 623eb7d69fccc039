#include "core/recogniser_state.h"

#include <string>

#include "core/texts.h"

namespace quillo {

void ShowRecogniserState(App& app) {
    const bool waiting = !app.state.Stopped && !app.Recording;
    const std::string caption =
        Text(waiting ? TextId::WaitingCaption : TextId::StartCaption, app.state.LanguageIndex);
    // The caption and the icon change together: a window that says so already is left alone.
    if (app.ui.Button1.Caption() == caption) return;
    app.ui.Button1.SetCaption(caption);
    app.sys.tray.SetImage(waiting ? TrayIconImage::Question : TrayIconImage::Program);
}

}  // namespace quillo
