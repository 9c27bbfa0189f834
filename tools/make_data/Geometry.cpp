#include "Geometry.h"

#include "BoardShape.h"

#include <cstdio>

Mesh Board() {
    // (y, z) of each pair on the +z side; the -z side mirrors it.
    double profile[ProfileRows][2] = {};
    profile[OuterFaceBottom][0] = SkirtLevel;
    profile[OuterFaceBottom][1] = WallZ + WallThickness;
    profile[OuterFaceTop][0] = PuckLevel;
    profile[OuterFaceTop][1] = WallZ + WallThickness;
    profile[WallTopEdge][0] = PuckLevel; // the wall segment
    profile[WallTopEdge][1] = WallZ;
    profile[IceEdge][0] = IceLevel; // ice under the wall: the goal-mouth bound
    profile[IceEdge][1] = IceEdgeZ;
    // Normals. Every quad of the strip faces out of the wall or up from the ice, as its
    // winding does. The ice is flat and the outer face plain; the top rounds smoothly
    // from the outer face over to the inner face, as a rail would. The inner face leans
    // in over the ice and faces down toward it.
    const Point up = {0.0, 1.0, 0.0};
    const Point outward = {0.0, 0.0, 1.0};
    const Point inner = Unit({0.0, -(IceEdgeZ - WallZ), -(PuckLevel - IceLevel)});
    const Point normals[ProfileRows] = {outward, Unit(outward + up), Unit(up + inner), up};
    Mesh board;
    for (std::uint32_t pair = 0; pair < BoardPairs; ++pair) {
        const int row = RowOfPair(pair);
        const double sign = OnHighSide(2 * pair) ? 1.0 : -1.0;
        const Point normal = {normals[row].x, normals[row].y, normals[row].z * sign};
        for (double x : {-GoalLineX, GoalLineX}) {
            board.vertices.push_back({x, profile[row][0], profile[row][1] * sign});
            board.normals.push_back(normal);
        }
    }
    return board;
}

namespace {

// The room encloses the board, the stand (down to the floor at y = -10, where it
// stands), the four coloured lights at (+-19, 9, +-19), the spot light's marker at
// (0, 19, 0) and the camera all through the opening glide: the eye starts near
// (0, 16.8, 37.7) and settles near (0, 4.4, 19.4), looking 10 degrees down. From
// anywhere on that path the farthest corner of the room is about 77 deep in view,
// inside the far plane at 100.
constexpr double RoomLeft = -32.0;
constexpr double RoomRight = 32.0;
constexpr double RoomBack = -36.0;
constexpr double RoomFront = 44.0;
constexpr double RoomFloor = -10.0;
constexpr double RoomCeiling = 22.0;
/// Each wall panel shows one corridor opening; 16 wide by 32 high as the picture is.
constexpr double PanelWidth = 16.0;
/// Floor and ceiling are narrow boards running the length of the room. Each shows the
/// whole picture squeezed across its width, which reads as a fine striped carpet; wider
/// boards show arches and pilasters underfoot.
constexpr double PlankWidth = 0.5;

/// One quad as seen from inside the room: `origin` is its lower left corner as seen,
/// `right` and `up` span it. The vertices go lower right, upper right, upper left,
/// lower left, and so take the texture corners (0, 0), (0, 1), (1, 1), (1, 0): counter-
/// clockwise as seen, so the front face and the normal look into the room, and the
/// picture appears mirrored left to right (the corridor is stored mirrored to match).
void AddQuad(Mesh& room, Point origin, Point right, Point up) {
    const Point normal = Unit(Cross(right, up));
    for (const Point& corner : {origin + right, origin + right + up, origin + up, origin}) {
        room.vertices.push_back(corner);
        room.normals.push_back(normal);
    }
}

/// A number as the geometry files hold it: at most six decimals, no trailing zeros, and
/// never "-0".
std::string Number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    std::string s = text;
    while (s.back() == '0') {
        s.pop_back();
    }
    if (s.back() == '.') {
        s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

} // namespace

Mesh Room() {
    Mesh room;
    const double height = RoomCeiling - RoomFloor;
    const Point up = {0.0, height, 0.0};
    const Point alongX = {PanelWidth, 0.0, 0.0};
    const Point alongZ = {0.0, 0.0, PanelWidth};
    // The far wall first (what the camera looks at), then on round the room.
    for (double x = RoomLeft; x < RoomRight; x += PanelWidth) {
        AddQuad(room, {x, RoomFloor, RoomBack}, alongX, up);
    }
    for (double z = RoomBack; z < RoomFront; z += PanelWidth) {
        AddQuad(room, {RoomRight, RoomFloor, z}, alongZ, up);
    }
    for (double x = RoomRight; x > RoomLeft; x -= PanelWidth) {
        AddQuad(room, {x, RoomFloor, RoomFront}, alongX * -1.0, up);
    }
    for (double z = RoomFront; z > RoomBack; z -= PanelWidth) {
        AddQuad(room, {RoomLeft, RoomFloor, z}, alongZ * -1.0, up);
    }
    const Point plank = {PlankWidth, 0.0, 0.0};
    const Point length = {0.0, 0.0, RoomFront - RoomBack};
    for (double x = RoomLeft; x < RoomRight; x += PlankWidth) {
        AddQuad(room, {x, RoomFloor, RoomFront}, plank, length * -1.0);
        AddQuad(room, {x, RoomCeiling, RoomBack}, plank, length);
    }
    return room;
}

std::string VertexText(const Mesh& mesh) {
    std::string text = std::to_string(mesh.vertices.size()) + "\n";
    for (const Point& p : mesh.vertices) {
        text += Number(p.x) + " " + Number(p.y) + " " + Number(p.z) + " 1\n";
    }
    return text;
}

std::string NormalText(const Mesh& mesh) {
    std::string text;
    for (const Point& n : mesh.normals) {
        text += Number(n.x) + " " + Number(n.y) + " " + Number(n.z) + "\n";
    }
    return text;
}
