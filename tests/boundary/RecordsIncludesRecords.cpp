// Compiled as the records' own sources are: their headers and the game's are in sight,
// so this builds, which shows the probe beside it fails for its include alone.
#include "Demo.h"
#include "Game.h"
