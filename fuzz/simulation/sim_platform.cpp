// The platform's calls that reach the program under test: boxes, cursor readings, launches,
// replayed clicks, close requests.
#include "sim_platform.h"

#include "program.h"

namespace quillo::sim {

void SimDialogs::ShowError(const std::string& text) {
    program_.ModalBox("error", text);
}
// The answer reaches the program through DeleteQuestion before the caller gets it; a caption
// "Delete" with the question "Sure?" is shown as "Delete: Sure?".
bool SimDialogs::Confirm(const std::string& caption, const std::string& question) {
    const bool ok = program_.ModalBox("question", caption + ": " + question);
    program_.DeleteQuestion(ok);
    return ok;
}
void SimDialogs::ShowScriptError(const std::string& text) {
    // Reported ahead of the box, so the program knows of the error before ModalBox runs.
    program_.ScriptErrorShown();
    program_.ModalBox("script error", text);
}
Point SimCursor::Position() {
    program_.CursorRead(position);
    // Read after the callback, so a move made during CursorRead is in the result.
    return position;
}
void SimShell::Open(const std::string& file, const std::string& dir) {
    MemoryShell::Open(file, dir);
    program_.Launched(file);
}
bool SimShell::ParseScript(const std::string& command, int language_index) {
    // The base call's result is dropped; the caller gets what HandToEngine returns.
    MemoryShell::ParseScript(command, language_index);
    program_.Launched(command);
    return program_.HandToEngine(command, language_index);
}
void SimDesktop::SynthesiseClick(MouseButton button, Point at) {
    MemoryDesktop::SynthesiseClick(button, at);
    program_.Replayed(button, at);
}
bool SimDesktop::ButtonHeld(MouseButton button) {
    return program_.ApplicationHolds(button);
}
std::vector<TopWindow> SimDesktop::TopLevelWindows() {
    // Called before the list is taken, so window changes it makes show in this same look.
    program_.WindowsLooked();
    return MemoryDesktop::TopLevelWindows();
}
void SimWindow::Close() {
    // Counted first, because a close request may leave by throwing ProcessEnded.
    ++close_requests;
    program_.CloseRequest();
}
void SimWindow::ShowAbout(const std::string& heading, const std::string&, const std::string&) {
    program_.ModalBox("about", heading);
}

}  // namespace quillo::sim
