#pragma once

#include "BoardLayout.h"
#include "Flipper.h"
#include "Puck.h"
#include "TickRate.h"

/// The numbers of match rules, named here alone: docs/match-rules.md gives them to
/// players. Open rules use none of them.
namespace MatchRule {

/// A serve comes by itself this long after B, and after the goal that left no puck in
/// play; the board counts it down. P serves at once.
constexpr int ServeCountSeconds = 2;
constexpr int ServeCountTicks = ServeCountSeconds * NominalTicksPerSecond;

/// A flipper can reach a puck whose centre is this close to its pivot, world units.
constexpr float ReachDistance = 3.0f;
/// A puck comes within reach only from away: from farther than this from every pivot.
/// A puck touching a flipper is never that far (the collision world's outline of a
/// flipper ends at the tip's corners), so one caught against a flipper, struck every
/// tick and rattling in and out of reach, does not come within reach again and again.
constexpr float AwayDistance = ReachDistance + PuckRadius;
static_assert(Flipper::Length * Flipper::Length + Flipper::TipRadius * Flipper::TipRadius <
                  (AwayDistance - PuckRadius) * (AwayDistance - PuckRadius),
              "a puck touching a flipper's farthest corner is not away from it");
/// A puck that has not come within reach, nor been struck afresh by a flipper, for this
/// long is served again, so no rally stalls.
constexpr int StallSeconds = 10;
constexpr int StallTicks = StallSeconds * NominalTicksPerSecond;

/// Where a serve puts the puck: the middle of the board, at rest.
constexpr float ServeX = 0.0f;
constexpr float ServeZ = 0.0f;
/// What it is aimed at: a point this far in front of a receiving flipper's pivot (toward
/// the middle along x), and this far in from it along z, well within that flipper's reach.
constexpr float AimShortOfPivotX = 1.0f;
constexpr float AimInsidePivotZ = 1.5f;
static_assert(AimShortOfPivotX * AimShortOfPivotX + AimInsidePivotZ * AimInsidePivotZ <
                  ReachDistance * ReachDistance,
              "a serve is aimed within reach of a receiving flipper");

/// The side whose end receives the first serve of a game: the user's (index 1), so a
/// new player meets the puck first. Serves alternate between the ends from there, and
/// every second serve to an end goes to its other flipper.
constexpr int FirstReceiver = 1;

} // namespace MatchRule
