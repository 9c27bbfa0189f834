// Compiled as the network layer's users see it: its headers are in sight, so this builds, which
// shows the probe beside it fails for its include alone.
#include "Handshake.h"
#include "Lockstep.h"
#include "NetLink.h"
