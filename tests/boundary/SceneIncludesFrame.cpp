// Compiled as the renderer's own sources are: the frame's description, the physics and
// the platform are in sight, so this builds, which shows the probe beside it fails for
// its include alone.
#include "Frame.h"
#include "GLWindow.h"
#include "Pieces.h"
