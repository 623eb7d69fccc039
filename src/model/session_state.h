// The program-wide flags and positions that steer the polling loops and that several
// handlers share. One instance lives as long as the main window.
#pragma once

#include <cstdint>
#include <string>

#include "platform/geometry.h"
#include "quillo_version.h"

namespace quillo {

// The version of the project in CMakeLists.txt.
inline constexpr char kProgramVersion[] = QUILLO_VERSION;
// The program's name and version as the about box, the caption and the tray tip show it.
inline constexpr char kProgramTitle[] = "Quillo v" QUILLO_VERSION;

struct SessionState {
    bool Stopped = true;         // no recognition or recording loop may run
    bool GestureEnded = false;   // the gesture button was released during a recognition
    bool ReRecord = false;       // the next recording continues the symbol selected in List1
    bool Playing = false;        // a playback runs
    bool SegmentClick = false;   // a left click on the picture waits for the exact recorder
    bool DraggingStart = false;  // the drawing's start point follows the cursor
    bool Suspended = false;      // gesture input suspended by Shift or a full-screen window
    bool Activated = false;      // the main window has been activated once
    bool Initialised = false;    // start-up has finished

    std::int32_t LanguageIndex = 0;  // 0 English, 1 Russian
    std::int32_t FadeMode = 0;       // system major version, then 5 fading on, 4 off

    std::int32_t PenX = 0, PenY = 0;              // drawing position in the picture
    std::int32_t StartX = 0, StartY = 0;          // start point of every drawing ("x2", "y2")
    std::int32_t CandidateX = 0, CandidateY = 0;  // end of the exact recorder's candidate stroke
    Point CursorPos;                              // latest cursor sample, screen pixels
    Point AnchorPos;                              // cursor position of the last direction sample
    std::int32_t SegmentIndex = 0;                // slot of the next direction while recording
    Rect ImageRect;                               // the picture's rectangle
    std::string ExeDir;  // the executable's folder, with its trailing separator
};

}  // namespace quillo
