#pragma once

#include "Frame.h"

class GLWindow;

/// The text panel at the window's right edge: the flipper forces, the first puck's step
/// and speed, the frame rate, and each side's name, score and winner line. It is drawn
/// in the panel's viewport with lighting and texturing off.
namespace StatusPanel {

/// The strip's width at the window's right edge, pixels; the main view has the rest.
constexpr int Width = 200;

/// The flipper forces and both sides' lines: the lines that change only with a
/// flipper's strength, a score or a win, and so belong with the saved scenery.
void DrawStillLines(const FrameDescription::StillLines& still, const ScreenText& text, GLWindow& window);
/// The first puck's step and speed, and the frame rate: new every frame. `fps` is the
/// rate of the frames drawn before this one.
void DrawMovingLines(const FrameDescription& frame, float fps, GLWindow& window);

} // namespace StatusPanel
