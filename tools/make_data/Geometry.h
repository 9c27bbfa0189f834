#pragma once

// The room and the board as the game reads them: vertices and one normal per vertex,
// as text.

#include "Maths.h"

#include <cstdint>
#include <string>
#include <vector>

// The game reads these names; keep in step with SceneGeometry.h.
constexpr const char* RoomDataFileName = "hockeyRoomData.txt";
constexpr const char* RoomNormalsFileName = "hockeyRoomDataNormals.txt";
constexpr const char* BoardDataFileName = "hockeyBoardData.txt";
constexpr const char* BoardNormalsFileName = "hockeyBoardDataNormals.txt";
/// The only board length the game's texture table and wall and goal indices fit; keep
/// in step with SceneGeometry.h.
constexpr std::uint32_t BoardVertexTotal = 16;

/// Vertices (w = 1) and one normal per vertex.
struct Mesh {
    std::vector<Point> vertices;
    std::vector<Point> normals;
};

/// The board: one quad strip of 16 vertices in 8 pairs running from the +z side to the
/// -z side, even vertex at the low-x end and odd at the high-x end. Pairs 0-2 are the
/// +z wall (outer face, top), pair 2 its inner top edge, which is the wall segment the
/// collision world reads; pairs 3-4 are the ice; pairs 5-7 mirror 0-2 on the -z side.
/// Vertex 7 and 9 bound the goal mouth; the x of vertex 8 and 7 are the goal lines.
Mesh Board();

/// The room: a hall of arched corridor openings around the table, its quads facing in.
Mesh Room();

/// The vertex count, then one vertex a line.
std::string VertexText(const Mesh& mesh);
/// One normal a line.
std::string NormalText(const Mesh& mesh);
