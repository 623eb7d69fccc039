/*
 * A script command gets messages pumped before and after it and an error box when refused; other
 * text goes straight to the shell, with its own folder part as working directory.
 */
#include "commands/launcher.h"

#include "commands/command_text.h"
#include "core/texts.h"

namespace quillo {

std::string WorkingDirectory(std::string_view command) {
    const std::size_t slash = command.rfind('\\');
    return slash == std::string_view::npos ? std::string()
                                           : std::string(command.substr(0, slash + 1));
}

void LaunchCommand(App& app, int i, void (*handed_on)(App&)) {
    // A copy: handlers that run while messages are pumped may change the table.
    const std::string command = app.table.Commands[i];
    if (IsScriptCommand(command)) {
        app.sys.pump.Pump();
        const bool accepted = app.sys.shell.ParseScript(command, app.state.LanguageIndex);
        // A refused script reaches the callback too.
        if (handed_on) handed_on(app);
        if (!accepted) {
            app.sys.dialogs.ShowScriptError(Text(TextId::ScriptError, app.state.LanguageIndex));
        }
        app.sys.pump.Pump();
        return;
    }
    app.sys.shell.Open(command, WorkingDirectory(command));
    if (handed_on) handed_on(app);
}

}  // namespace quillo
