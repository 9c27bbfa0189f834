#pragma once

class GLWindow;

/// The size, as a factor of the layout's text scale `scale`, for `text` in `room`
/// pixels: the largest of the layout's text sizes up to `own` at which it fits, or
/// where not even the smallest fits, the smallest shrunk to fit. Leaves the window's
/// text scale at `scale`.
float FittingSize(GLWindow& window, float scale, float own, const char* text, float room);
