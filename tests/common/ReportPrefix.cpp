// The test program's reporter. Messages in the unit tests carry the prefix the game
// gives them, so a test reads them as a player would.

#include "Report.h"

namespace {
Reporter s_reporter("rinkvane: ");
} // namespace
