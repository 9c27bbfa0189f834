#pragma once

// The playing field. The collision world measures from the centre of a puck's upper
// face, which lies at PuckLevel with the flippers' top faces, and a puck is 1 high and
// has radius 1 (the game's PuckHeight and PuckRadius). The board's geometry and its markings are both laid
// out from these and from the game's own layout of the field.

#include "BoardLayout.h"
#include "Flipper.h"
#include "Puck.h"

#include <cstdint>

constexpr double PuckLevel = BoardLayout::PlayLevel;
/// The board's top: the pucks' lower faces slide on it, the stand's upper cone reaches
/// up to 0.01 under it.
constexpr double IceLevel = -2.5;
/// Lower edge of the walls' outer faces.
constexpr double SkirtLevel = -3.0;
constexpr double FlipperPivot = BoardLayout::FlipperPivotX;
static_assert(BoardLayout::FlipperPivotX == BoardLayout::FlipperPivotZ,
              "the board is laid out for square pivots");

// Where the side walls stand. The wall segments lie at PuckLevel: the wall test
// measures in three dimensions, so at any other height the offset would eat into the
// radius and let pucks through. A puck then touches a wall at |z| = WallZ when its
// centre comes within 1 of it, and the wall pushes it back to exactly 1.
//
// - Start positions: pucks start at z = -3, -0.5, 2 and -3. The farthest out is 3 from
//   the middle, so a wall clears every start position if WallZ - 3 > 1: WallZ > 4.
//   (A wall at |z| = 4.5 would clear them by 0.5, but would cut through the pivots'
//   round ends, which reach |z| = 5.)
// - Pivots: at each end the flipper's tested side edge starts at its base corner, 0.5
//   in from the pivot (|x| = 4, |z| = 4.5), and runs to its tip at |z| = 1.75; the
//   round pivot end is only drawn. A puck held against a wall has its centre at
//   |z| = WallZ - 1, and it slides past the base corner untouched only if that is
//   more than 1 beyond the corner, |z| > 5.5. So WallZ - 1 <= 5.5: WallZ <= 6.5.
// - Within 4 < WallZ <= 6.5 we take 5: the pivots' round ends (radius 0.5 around
//   |z| = 4.5) then just meet the walls' inner top edges, so what the player sees is
//   what the collision world tests, with no gap and no overlap. A puck against a wall
//   (centre at |z| = 4) passing the flippers meets the side edge 0.5 from its base.
constexpr double WallZ = 5.0;
// The goal mouth. The goal test scores a puck whose centre has z + 1.5 below the z of
// vertex 7 and z - 1.5 above that of vertex 9. The walls push puck centres back to
// |z| = WallZ - 1 = 4, but within a frame a puck moves up to one step (at most 1, the
// step's bound) before any test, so a puck crossing a goal line diagonally near a wall
// can be anywhere up to the wall line itself, |z| < WallZ. Past the wall segments' ends
// no wall catches it, and a puck past a goal line outside the mouth drifts off for
// good. So the mouth must cover every centre between the walls: the bounds stand at
// WallZ + 1.5 = 6.5, the ice runs on under the walls to there (the walls' inner faces
// lean in over it, from the top edge at 5 down to the ice at 6.5), and the wall is as
// thick, so its outer face covers the ice's edge.
constexpr double IceEdgeZ = WallZ + 1.5;
constexpr double WallThickness = IceEdgeZ - WallZ;
// The goal lines: the board's ends, beyond the pivots (|x| = 4.5) and behind their round
// ends (|x| = 5), so the flippers stand wholly on the board.
constexpr double GoalLineX = BoardLayout::GoalLineX;

static_assert(WallZ - 3.0 > PuckRadius, "a puck at its start would touch a wall");
static_assert((WallZ - PuckRadius) - FlipperPivot <= PuckRadius,
              "a puck could slip between a pivot and a wall");
static_assert(IceEdgeZ - 1.5 >= WallZ, "a puck between the walls could pass a goal line unscored");
static_assert(GoalLineX > FlipperPivot + Flipper::PivotRadius, "the flippers must stand on the board");

// The board's strip, pair by pair across the board: pair p is vertices 2p (at the
// low-x goal line) and 2p + 1 (at the high-x one). Pairs 0 to 3 run over the +z wall
// to the ice's edge, one row of the profile each; pairs 4 to 7 mirror them on the -z
// side in the opposite order, so the strip crosses the ice between pairs 3 and 4.
enum ProfileRow { OuterFaceBottom, OuterFaceTop, WallTopEdge, IceEdge, ProfileRows };
constexpr std::uint32_t BoardPairs = 2 * ProfileRows;
constexpr int RowOfPair(std::uint32_t pair) {
    return pair < ProfileRows ? static_cast<int>(pair) : static_cast<int>(BoardPairs - 1 - pair);
}
constexpr bool OnHighSide(std::uint32_t vertex) {
    return vertex / 2 < ProfileRows;
}
constexpr bool AtHighX(std::uint32_t vertex) {
    return vertex % 2 == 1;
}

// What the collision world reads each vertex for must be what this strip puts there.
static_assert(2 * BoardPairs == BoardLayout::VertexCount, "the strip has the game's vertex count");
static_assert(RowOfPair(BoardLayout::HighWallStart / 2) == WallTopEdge &&
                  OnHighSide(BoardLayout::HighWallStart) &&
                  BoardLayout::HighWallEnd == BoardLayout::HighWallStart + 1,
              "the +z wall is the +z wall's top inner edge");
static_assert(RowOfPair(BoardLayout::LowWallStart / 2) == WallTopEdge &&
                  !OnHighSide(BoardLayout::LowWallStart) &&
                  BoardLayout::LowWallEnd == BoardLayout::LowWallStart + 1,
              "the -z wall is the -z wall's top inner edge");
static_assert(RowOfPair(BoardLayout::GoalMouthHighSide / 2) == IceEdge &&
                  OnHighSide(BoardLayout::GoalMouthHighSide) && AtHighX(BoardLayout::GoalMouthHighSide),
              "the +z goal-mouth bound and the high-x goal line are the ice's +z edge at high x");
static_assert(RowOfPair(BoardLayout::GoalMouthLowSide / 2) == IceEdge &&
                  !OnHighSide(BoardLayout::GoalMouthLowSide),
              "the -z goal-mouth bound is the ice's -z edge");
static_assert(RowOfPair(BoardLayout::LowGoalLine / 2) == IceEdge && !AtHighX(BoardLayout::LowGoalLine),
              "the low-x goal line is the ice's edge at low x");
