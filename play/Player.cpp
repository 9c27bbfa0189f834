#include "Player.h"

// Every operation of a side is a one-line accessor kept inline in the header; this
// file anchors the class in the build.
