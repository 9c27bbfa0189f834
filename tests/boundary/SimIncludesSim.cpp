// Compiled as the physics' own sources are: its own headers and the platform's core are
// in sight, so this builds, which shows the probe beside it fails for its include alone.
#include "CollisionWorld.h"
#include "Report.h"
