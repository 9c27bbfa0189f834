// Compiled as the network layer's users see it: it moves opaque inputs and never sees the game,
// so this include must fail.
#include "Game.h"
