#pragma once

// The room and the board as the game reads them: vertices and one normal per vertex,
// as text.

#include "Maths.h"

#include <cstdint>
#include <string>
#include <vector>

/// Vertices (w = 1) and one normal per vertex.
struct Mesh {
    std::vector<Point> vertices;
    std::vector<Point> normals;
};

/// The board: the game's quad strip (BoardLayout), pair by pair from the +z side to the
/// -z side as BoardShape.h lays it out, with the vertices the collision world reads
/// where it reads them.
Mesh Board();

/// The room: a hall of arched corridor openings around the table, its quads facing in.
Mesh Room();

/// The vertex count, then one vertex a line.
std::string VertexText(const Mesh& mesh);
/// One normal a line.
std::string NormalText(const Mesh& mesh);
