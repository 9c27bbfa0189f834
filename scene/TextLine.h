#pragma once

class GLWindow;

/// One line of bitmap text in the window: sets the colour, then the raster position at
/// (x, y, z), which latches the colour, then draws the formatted text.
void DrawTextLine(GLWindow& window, float r, float g, float b, float x, float y, float z, const char* format,
                  ...) __attribute__((format(printf, 8, 9)));
