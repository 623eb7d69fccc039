// The picture Image1: drawing the symbol selected in List1 as a chain of strokes from the start
// point, the scale box SE, moving the start point, the left-click signal for the exact
// recorder, and playing a symbol back with the real cursor.
#pragma once

#include <cstdint>
#include <optional>

#include "core/app.h"
#include "platform/controls.h"
#include "platform/geometry.h"

namespace quillo {

// Length of one stroke in design units (pixels at 100 %): the integer value of SE's text, read
// afresh at every use. Throws ConversionError when the text is no whole number.
std::int32_t Scale(const App& app);
// The same value, or nothing when the text is no whole number.
std::optional<std::int32_t> ScaleIfNumber(const App& app);

// Clears the picture and draws the symbol selected in List1, leaving PenX, PenY at the end of
// its last stroke. Does nothing when nothing is selected. Throws ConversionError at the first
// stroke when the scale is no number (the picture is then cleared and shows the start dot).
void DrawSymbol(App& app);
// As DrawSymbol, but a scale that is no number only stops the drawing after the start dot;
// returns false then. Used while a recording runs, where no error box may interrupt it.
bool DrawSymbolIfScaled(App& app);

// Draws one stroke of direction d (degrees) from p with its red arrowhead; returns its end.
// Throws ConversionError when the scale is no number.
Point DrawStroke(App& app, Point p, std::int32_t d);
// The same with a scale already read.
Point DrawStroke(App& app, Point p, std::int32_t d, std::int32_t scale);

// Where every drawing begins, in picture pixels: StartX, StartY (design units) at the
// window's DPI.
Point StartPoint(const App& app);

// Fills the picture's rectangle with white.
void ClearPicture(App& app);
// The blue start dot at (PenX, PenY), outlined with the black pen.
void DrawStartDot(App& app);

// A screen point in picture pixels, by the toolkit's own conversion of the picture.
Point CursorToPicture(App& app, Point screen);

void List1Click(App& app);
void SEChange(App& app);
// Playback of the selected symbol with the real cursor, from where the cursor is.
void Image1DblClick(App& app);
// Left: a click for the exact recorder. Right: starts or ends the start-point move.
void Image1MouseUp(App& app, MouseKey key);

}  // namespace quillo
