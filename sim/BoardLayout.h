#pragma once

#include <cstdint>

/// Where the playing field stands, in world units. The board's data file and the
/// collision world both follow this layout; the data generator checks its board
/// against it when it compiles.
namespace BoardLayout {

/// The level of the pucks' upper faces and the flippers' top faces: the collision
/// world measures from it.
constexpr float PlayLevel = -1.5f;
/// The flipper pivots stand at x = +-FlipperPivotX, z = +-FlipperPivotZ: flipper 1 at
/// (+, +), 2 at (-, +), 3 at (-, -), 4 at (+, -).
constexpr float FlipperPivotX = 4.5f;
constexpr float FlipperPivotZ = 4.5f;

/// The goal lines cross the board at x = +-GoalLineX: its ends, the computer's at -x.
constexpr float GoalLineX = 5.5f;

/// The board is a quad strip of this many vertices: pairs across the board, the even
/// vertex of each pair at the low-x end and the odd one at the high-x end.
constexpr std::uint32_t VertexCount = 16;

/// What the collision world reads the board's vertices for: each is the index of a
/// vertex in the strip.
enum Vertex : std::uint32_t {
    /// The wall on the +z side runs from this vertex to the next.
    HighWallStart = 4,
    HighWallEnd = 5,
    /// Its z bounds the goal mouths on the +z side; its x is the goal line at high x.
    GoalMouthHighSide = 7,
    /// Its x is the goal line at low x.
    LowGoalLine = 8,
    /// Its z bounds the goal mouths on the -z side.
    GoalMouthLowSide = 9,
    /// The wall on the -z side runs from this vertex to the next.
    LowWallStart = 10,
    LowWallEnd = 11,
};
static_assert(LowWallStart == VertexCount - 6 && LowWallEnd == VertexCount - 5,
              "the -z wall is the sixth pair from the strip's end");

} // namespace BoardLayout
