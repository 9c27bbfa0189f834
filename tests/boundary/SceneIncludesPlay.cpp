// Compiled as the renderer's own sources are: of the game only the frame's description
// is in sight, so this include must fail. The boundary test expects exactly that failure.
#include "Game.h"
