// Messages in the unit tests carry the prefix the game gives them, so a test reads
// them as a player would.

#include "Report.h"

namespace {
const bool s_prefixSet = (SetReportPrefix("rinkvane: "), true);
} // namespace
