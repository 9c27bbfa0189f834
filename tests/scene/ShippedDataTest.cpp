// The geometry and pictures in data/, checked against what the play and the view need:
// the collision world's reading of the board, the pucks' start positions, the flippers,
// the lights and the camera's opening glide.

#include "CollisionWorld.h"
#include "Files.h"
#include "Flipper.h"
#include "Image.h"
#include "Puck.h"
#include "Report.h"
#include "RoomBox.h"
#include "SceneGeometry.h"
#include "ScratchFolder.h"
#include "ShippedData.h"
#include "TableLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string DataFolder = ShippedDataFolder();

struct Point {
    double x;
    double y;
    double z;
};

class ShippedData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const unsigned long before = ReportedErrorCount();
        s_scene = std::make_unique<SceneGeometry>(DataFolder);
        s_reports = ReportedErrorCount() - before;
    }
    static void TearDownTestSuite() { s_scene.reset(); }

    void SetUp() override {
        ASSERT_EQ(s_reports, 0u);
        ASSERT_EQ(s_scene->BoardVertexCount(), 16u);
    }

    static Point Board(int i) {
        const float* v = s_scene->BoardVertices() + i * 4;
        return {v[0], v[1], v[2]};
    }
    static Point Room(std::uint32_t i) {
        const float* v = s_scene->RoomVertices() + std::size_t{i} * 4;
        return {v[0], v[1], v[2]};
    }

    /// One board pass for a puck put at (x, z).
    void PassAt(Puck& puck, float x, float z) {
        puck.m_x = x;
        puck.m_z = z;
        const CollisionWorld::BoardContact met = m_world.CollideWithBoard(*s_scene, puck);
        if (met.scorer >= 0)
            ++m_goals[met.scorer];
    }

    static std::unique_ptr<SceneGeometry> s_scene;
    static unsigned long s_reports;
    CollisionWorld m_world;
    /// Goals the passes found, by the side whose point each is: 0 the computer, 1 the user.
    unsigned m_goals[2] = {};
};

std::unique_ptr<SceneGeometry> ShippedData::s_scene;
unsigned long ShippedData::s_reports = 0;

TEST_F(ShippedData, BoardPairsRunFromThePlusZSideWithEvenVerticesAtLowX) {
    for (int pair = 2; pair <= 5; ++pair) {
        const Point even = Board(2 * pair);
        const Point odd = Board(2 * pair + 1);
        EXPECT_LT(even.x, odd.x) << "pair " << pair;
        EXPECT_EQ(even.y, odd.y) << "pair " << pair;
        EXPECT_EQ(even.z, odd.z) << "pair " << pair;
        EXPECT_EQ(even.z > 0.0, pair <= 3) << "pair " << pair;
    }
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(s_scene->BoardVertices()[i * 4 + 3], 1.0f) << "vertex " << i;
    }
}

TEST_F(ShippedData, WallsLieAtThePucksLevelAlongTheWholeBoard) {
    // The wall test measures in three dimensions from the puck's upper face at y = -1.5; a
    // segment at any other height would take the offset out of the radius. The walls run
    // along x past the flippers' round pivot ends at |x| = 5.
    for (int i : {4, 5, 10, 11}) {
        EXPECT_EQ(Board(i).y, -1.5) << "vertex " << i;
        EXPECT_GE(std::fabs(Board(i).x), 5.0) << "vertex " << i;
    }
}

TEST_F(ShippedData, NoStartPositionTouchesAWall) {
    for (const TablePoint& start : PuckStarts) {
        Puck puck;
        PassAt(puck, start.x, start.z);
        EXPECT_EQ(puck.m_z, start.z) << "start " << start.x << ", " << start.z;
        EXPECT_EQ(puck.Direction().z, Puck().Direction().z);
        EXPECT_FALSE(puck.m_parked);
        Vector4 a;
        Vector4 b;
        a.x = static_cast<float>(Board(start.z > 0.0f ? 4 : 10).x);
        a.y = b.y = -1.5f;
        a.z = b.z = static_cast<float>(Board(start.z > 0.0f ? 4 : 10).z);
        b.x = static_cast<float>(Board(start.z > 0.0f ? 5 : 11).x);
        EXPECT_GT(m_world.SegmentDistance(puck, a, b), puck.Radius());
    }
    EXPECT_EQ(m_goals[0] + m_goals[1], 0u);
}

TEST_F(ShippedData, NoPuckSlipsBetweenAPivotAndAWall) {
    // Each flipper at rest, at its corner (x, z): a puck pressed into the wall beside it is
    // pushed back by the wall, and then, slid along the wall toward the board's end, meets
    // the flipper's striking edge before its centre passes the pivot.
    for (int flipper = 1; flipper <= 4; ++flipper) {
        const TablePoint& corner = FlipperPivots[flipper - 1];
        const double wallZ = std::fabs(Board(corner.z > 0.0f ? 4 : 10).z);
        const float side = corner.z > 0.0f ? 1.0f : -1.0f;
        Puck pressed;
        PassAt(pressed, 0.0f, side * static_cast<float>(wallZ - 0.5));
        EXPECT_NEAR(std::fabs(pressed.m_z), wallZ - 1.0, 1e-5) << "flipper " << flipper;
        bool touched = false;
        float x = 0.0f;
        for (; std::fabs(x) <= std::fabs(corner.x) && !touched; x += corner.x > 0.0f ? 0.01f : -0.01f) {
            Flipper flippers[4];
            Puck puck;
            puck.m_x = x;
            puck.m_z = pressed.m_z;
            m_world.CollideWithFlippers(flippers[0], flippers[1], flippers[2], flippers[3], puck);
            touched = flippers[flipper - 1].IsReturning();
        }
        EXPECT_TRUE(touched) << "flipper " << flipper << " missed a puck at z = " << pressed.m_z;
    }
}

TEST_F(ShippedData, GoalLinesStandBeyondThePivots) {
    // The x of vertex 8 is the goal line at the low-x end, that of vertex 7 the one at the
    // high-x end.
    for (const TablePoint& pivot : FlipperPivots) {
        EXPECT_LT(Board(8).x, pivot.x);
        EXPECT_GT(Board(7).x, pivot.x);
    }
}

TEST_F(ShippedData, EveryPuckTheWallsAllowScoresAtTheGoalLines) {
    // The goal test keeps 1.5 inside the bounds at the z of vertices 7 and 9; the walls
    // keep puck centres 1 inside. So even a puck hugging a wall, or a little into it before
    // the wall pushes it back, is inside the goal mouth when it reaches a goal line.
    const double highWall = Board(4).z;
    const double lowWall = Board(10).z;
    const float zs[] = {0.0f, static_cast<float>(highWall - 1.0), static_cast<float>(highWall - 0.9),
                        static_cast<float>(lowWall + 1.0), static_cast<float>(lowWall + 0.9)};
    for (float z : zs) {
        Puck atUserEnd;
        PassAt(atUserEnd, static_cast<float>(Board(7).x), z);
        EXPECT_TRUE(atUserEnd.m_parked) << "z = " << z;
        Puck atComputerEnd;
        PassAt(atComputerEnd, static_cast<float>(Board(8).x), z);
        EXPECT_TRUE(atComputerEnd.m_parked) << "z = " << z;
    }
    EXPECT_EQ(m_goals[0], 5u);
    EXPECT_EQ(m_goals[1], 5u);
    // The bounds are the ice's own edges, under the walls.
    EXPECT_EQ(Board(7).z, Board(6).z);
    EXPECT_EQ(Board(9).z, Board(8).z);
    EXPECT_GE(Board(7).z, highWall);
    EXPECT_LE(Board(9).z, lowWall);
}

TEST_F(ShippedData, BoardTopIsAtThePucksLowerFacesWithTheStandUnderIt) {
    // Pairs 3 and 4 are the ice, at y = -2.5 where the pucks' lower faces slide. The
    // stand's upper cone ends at y = -2.51 with radius 5, so its rim must lie under the ice.
    for (int i = 6; i <= 9; ++i) {
        EXPECT_EQ(Board(i).y, -2.5) << "vertex " << i;
        EXPECT_GE(std::fabs(Board(i).x), 5.0) << "vertex " << i;
        EXPECT_GE(std::fabs(Board(i).z), 5.0) << "vertex " << i;
    }
    for (int i = 0; i < 16; ++i) {
        EXPECT_LE(Board(i).y, -1.5) << "vertex " << i;
    }
}

/// Where the eye is, in the world, in each frame of the opening glide: the frame
/// translates by (0, introY, introZ) and turns the scene 10 degrees about x, so the eye
/// sits at the inverse turn of (0, -introY, -introZ), looking along the inverse turn of
/// (0, 0, -1). The glide adds 0.1 (in float) to introY while below -1 and to introZ
/// while below -20.
std::vector<Point> GlideEyes(Point& view) {
    const double pitch = 10.0 * 3.14159265358979 / 180.0;
    view = {0.0, -std::sin(pitch), -std::cos(pitch)};
    std::vector<Point> eyes;
    float introY = -10.0f;
    float introZ = -40.0f;
    for (;;) {
        const double y = -introY;
        const double z = -introZ;
        eyes.push_back(
            {0.0, y * std::cos(pitch) + z * std::sin(pitch), -y * std::sin(pitch) + z * std::cos(pitch)});
        const bool moving = introY < -1.0f || introZ < -20.0f;
        if (!moving) {
            return eyes;
        }
        if (introY < -1.0f) {
            introY += 0.1f;
        }
        if (introZ < -20.0f) {
            introZ += 0.1f;
        }
    }
}

TEST_F(ShippedData, GlideRunsFromAboveTheFarEndToItsRestingPlace) {
    Point view;
    const std::vector<Point> eyes = GlideEyes(view);
    // 90 steps of introY and 201 of introZ; the eye starts near (0, 16.8, 37.7) and
    // settles near (0, 4.4, 19.4).
    EXPECT_EQ(eyes.size(), 202u);
    EXPECT_NEAR(eyes.front().y, 16.79, 0.01);
    EXPECT_NEAR(eyes.front().z, 37.66, 0.01);
    EXPECT_NEAR(eyes.back().y, 4.4, 0.1);
    EXPECT_NEAR(eyes.back().z, 19.4, 0.1);
}

TEST_F(ShippedData, RoomIsAClosedBoxAroundTableLightsAndCamera) {
    const std::uint32_t count = s_scene->RoomVertexCount();
    ASSERT_GT(count, 0u);
    ASSERT_EQ(count % 4, 0u);
    const RoomBox box(*s_scene);
    const Point low = {box.low[0], box.low[1], box.low[2]};
    const Point high = {box.high[0], box.high[1], box.high[2]};
    for (std::uint32_t i = 0; i < count; ++i)
        EXPECT_EQ(s_scene->RoomVertices()[i * 4 + 3], 1.0f);
    // Closed: every quad lies on one of the box's six faces, and the quads on each face add
    // up to its whole area.
    const double faceArea[6] = {
        (high.y - low.y) * (high.z - low.z), (high.y - low.y) * (high.z - low.z),
        (high.x - low.x) * (high.z - low.z), (high.x - low.x) * (high.z - low.z),
        (high.x - low.x) * (high.y - low.y), (high.x - low.x) * (high.y - low.y),
    };
    double covered[6] = {};
    for (std::uint32_t q = 0; q < count; q += 4) {
        const Point a = Room(q);
        const Point b = Room(q + 1);
        const Point c = Room(q + 2);
        const Point d = Room(q + 3);
        const double planes[6] = {low.x, high.x, low.y, high.y, low.z, high.z};
        int face = -1;
        for (int f = 0; f < 6; ++f) {
            auto coordinate = [f](const Point& p) { return f < 2 ? p.x : (f < 4 ? p.y : p.z); };
            if (coordinate(a) == planes[f] && coordinate(b) == planes[f] && coordinate(c) == planes[f] &&
                coordinate(d) == planes[f]) {
                face = f;
            }
        }
        ASSERT_NE(face, -1) << "quad " << q / 4 << " is not on the box";
        // Half the length of the cross product of the diagonals.
        const Point p = {c.x - a.x, c.y - a.y, c.z - a.z};
        const Point r = {d.x - b.x, d.y - b.y, d.z - b.z};
        const Point n = {p.y * r.z - p.z * r.y, p.z * r.x - p.x * r.z, p.x * r.y - p.y * r.x};
        covered[face] += std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z) / 2.0;
    }
    for (int f = 0; f < 6; ++f) {
        EXPECT_NEAR(covered[f], faceArea[f], 1e-6 * faceArea[f]) << "face " << f;
    }

    // Inside, with room to spare: the eye by more than the near plane (1), the light
    // markers (radius 0.2) whole, the stand down to its foot at y = -10.
    auto inside = [&](const Point& p, double margin) {
        return p.x - margin >= low.x && p.x + margin <= high.x && p.y - margin >= low.y &&
               p.y + margin <= high.y && p.z - margin >= low.z && p.z + margin <= high.z;
    };
    for (int i = 0; i < 16; ++i) {
        EXPECT_TRUE(inside(Board(i), 0.0)) << "board vertex " << i;
    }
    for (const Point& corner : {Point{-5, -10, -5}, Point{5, -2.51, 5}}) {
        EXPECT_TRUE(inside(corner, 0.0)) << "stand";
    }
    for (const LightPlace& light : LightPlaces) {
        EXPECT_TRUE(inside(Point{light.x, light.y, light.z}, 0.2)) << light.name << " light";
    }
    Point view;
    for (const Point& eye : GlideEyes(view)) {
        EXPECT_TRUE(inside(eye, 1.0)) << "eye at " << eye.y << ", " << eye.z;
    }
}

TEST_F(ShippedData, FarSideOfTheRoomStaysInsideTheFarPlane) {
    Point view;
    for (const Point& eye : GlideEyes(view)) {
        double deepest = 0.0;
        for (std::uint32_t i = 0; i < s_scene->RoomVertexCount(); ++i) {
            const Point p = Room(i);
            deepest =
                std::fmax(deepest, (p.x - eye.x) * view.x + (p.y - eye.y) * view.y + (p.z - eye.z) * view.z);
        }
        EXPECT_LT(deepest, 100.0) << "eye at " << eye.y << ", " << eye.z;
    }
}

TEST_F(ShippedData, RoomQuadsFaceInwardAsTheirNormalsDo) {
    // Lit from inside with two-sided lighting, a quad's normal has to point into the room
    // and agree with its winding, or the side the player sees is lit from behind.
    const std::uint32_t count = s_scene->RoomVertexCount();
    for (std::uint32_t q = 0; q < count; q += 4) {
        const Point a = Room(q);
        const Point b = Room(q + 1);
        const Point c = Room(q + 2);
        const Point e1 = {b.x - a.x, b.y - a.y, b.z - a.z};
        const Point e2 = {c.x - b.x, c.y - b.y, c.z - b.z};
        const Point winding = {e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z,
                               e1.x * e2.y - e1.y * e2.x};
        const Point toCentre = {-a.x, 6.0 - a.y, 4.0 - a.z};
        for (std::uint32_t i = q; i < q + 4; ++i) {
            const float* n = s_scene->RoomNormals() + std::size_t{i} * 3;
            EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0, 1e-5) << "vertex " << i;
            EXPECT_GT(n[0] * winding.x + n[1] * winding.y + n[2] * winding.z, 0.0) << "vertex " << i;
            EXPECT_GT(n[0] * toCentre.x + n[1] * toCentre.y + n[2] * toCentre.z, 0.0) << "vertex " << i;
        }
    }
}

TEST(ShippedPictures, LoadAndOneIsPalettised) {
    int palettised = 0;
    for (const char* name : DataFiles::Pictures) {
        const std::string path = DataFolder + "/" + name;
        Image image;
        ASSERT_TRUE(image.Load(path.c_str())) << name;
        EXPECT_GT(image.Width(), 0) << name;
        // Bits per pixel sit at offset 28 of a BMP file.
        const std::string file = ReadFileBytes(path);
        if (file.size() > 28 && file[28] == 8) {
            ++palettised;
            EXPECT_EQ(image.Components(), 3) << name << ": a colour palette gives colour pixels";
        }
    }
    EXPECT_GE(palettised, 1);
}

TEST(MakeData, RegeneratesTheShippedFilesByteForByte) {
    const std::string tool = RINKVANE_MAKE_DATA;
    if (tool.empty()) {
        GTEST_SKIP() << "the data generator is not built";
    }
    const ScratchFolder folder;
    const std::string command = "'" + tool + "' '" + folder.Folder() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* name : ShippedDataFileNames()) {
        const std::string made = ReadFileBytes(folder.Path(name));
        EXPECT_FALSE(made.empty()) << name;
        EXPECT_TRUE(made == ReadFileBytes(DataFolder + "/" + name))
            << name << " differs from the one in data/";
    }
}

} // namespace
