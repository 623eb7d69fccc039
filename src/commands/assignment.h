// Binding commands to symbols from List2: the menu Act (File, Command, Custom, Mail, Link),
// a double click, a second left click on the selected line, the inline editor, and files
// dropped on the list. Line i of List2 belongs to symbol i.
#pragma once

#include <string>
#include <vector>

#include "core/app.h"
#include "platform/controls.h"
#include "platform/geometry.h"
#include "storage/profile_document.h"

namespace quillo {

// The most characters the inline editor and MSL's edit field accept (EM_LIMITTEXT,
// CB_LIMITTEXT): a value read back from the settings file is cut there, so nothing typed is
// cut silently on the next load.
inline constexpr int kMaxEditLength = static_cast<int>(kMaxValueLength);

// The height of the inline editor laid over a line of List2, in List2's pixels.
inline constexpr int kInlineEditorHeight = 21;

// The open dialog OD: its filters in order (the first one active); it opens in ".".
inline constexpr char kOpenDialogFilter[] =
    "Executables|*.exe;*.bat;*.com|Images|*.bmp;*.jpg;*.tif;*.gif;*.iff;*.psd|All files|*.*";

inline constexpr char kKeyEscape = 27;
inline constexpr char kKeyEnter = 13;

// The step every route ends with: line i of List2 shows `line`, symbol i gets `command`, and
// "A<i>" stores it. A refused write leaves the line and the table changed and the file as it
// was, and propagates.
void AssignCommand(App& app, int i, const std::string& command, const std::string& line);

void N1Click(App& app);        // "File": the file route
void List2DblClick(App& app);  // the file route: OD, then the chosen path; List2Tag := -1
void N2Click(App& app);        // "Command": "*" and MSL's edit text
void N3Click(App& app);        // "Custom": the editor with the line's text
void N4Click(App& app);        // "Mail": the editor with "mailto:" and the line's text
void N5Click(App& app);        // "Link": the editor with "http://" and the line's text

// Key press in the inline editor: Esc closes it, Enter binds its text (when not empty and a
// line is selected), closes it and updates List2's extent. Other keys edit the text.
void EKP(App& app, char key);

// Right button, before Act opens: closes the editor and selects the line under the point (in
// List2's own coordinates); over no line the selection stays.
void List2ContextPopup(App& app, Point listPoint);

// Any button pressed on List2: closes the editor, without storing; an open editor also
// disarms the line (List2Tag := -1).
void List2MouseDown(App& app);

// A left release on a line: a second release on the armed line opens the editor, any other
// arms the selected line.
void List2MouseUp(App& app, MouseKey key, Point listPoint);

// Files dropped on List2: exactly one file, dropped on a line, is bound to that line's symbol
// with its whole path; the selection does not change.
void WMDropFiles(App& app, const std::vector<std::string>& files, Point listPoint);

}  // namespace quillo
