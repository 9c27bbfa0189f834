// Compiled as the physics' own sources are: the game above it is out of sight, so this
// include must fail. The boundary test expects exactly that failure.
#include "Game.h"
