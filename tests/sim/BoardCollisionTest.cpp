#include "CollisionWorld.h"
#include "DataFiles.h"
#include "Files.h"
#include "Puck.h"
#include "SceneGeometry.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

/// A board strip running from x = -10 to x = 10, written with `count` vertices. Pair 2
/// (vertices 4, 5) is the wall at z = +wallZ, pair 5 (10, 11) the wall at z = -wallZ; pairs 3
/// and 4 put the goal mouth between z = -3 and z = 3 (vertices 9 and 7) and the goal lines
/// at x = -10 (vertex 8) and x = 10 (vertex 7).
std::string WriteBoard(const std::filesystem::path& folder, float wallZ, unsigned count) {
    std::filesystem::create_directories(folder);
    const float pairZ[8] = {wallZ + 4.0f, wallZ + 2.0f, wallZ,         3.0f,
                            -3.0f,        -wallZ,       -wallZ - 2.0f, -wallZ - 4.0f};
    std::ostringstream board;
    board << count << "\n";
    std::string normals;
    for (unsigned i = 0; i < count; ++i) {
        board << (i % 2 == 0 ? -10.0f : 10.0f) << " -1.5 " << pairZ[(i / 2) % 8] << " 1\n";
        normals += "0 1 0\n";
    }
    WriteFileBytes((folder / DataFiles::BoardData).string(), board.str());
    WriteFileBytes((folder / DataFiles::BoardNormals).string(), normals);
    WriteFileBytes((folder / DataFiles::RoomData).string(), "0\n");
    WriteFileBytes((folder / DataFiles::RoomNormals).string(), "");
    return folder.string();
}

class BoardCollisionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_root = new ScratchFolder;
        const std::filesystem::path root(s_root->Folder());
        s_wide = new SceneGeometry(WriteBoard(root / "wide", 8.0f, 16));
        s_narrow = new SceneGeometry(WriteBoard(root / "narrow", 1.75f, 16));
        s_short = new SceneGeometry(WriteBoard(root / "short", 8.0f, 12));
    }
    static void TearDownTestSuite() {
        delete s_wide;
        delete s_narrow;
        delete s_short;
        delete s_root;
    }

    void PlacePuck(float x, float z, const Vector3& direction) {
        m_puck.m_x = x;
        m_puck.m_z = z;
        m_puck.SetDirections(direction);
    }

    static ScratchFolder* s_root;
    /// Walls at z = +-8: far from the goal mouth.
    static SceneGeometry* s_wide;
    /// Walls at z = +-1.75: within a radius of z = +-1.
    static SceneGeometry* s_narrow;
    /// 12 vertices: refused when read, so it has none.
    static SceneGeometry* s_short;

    CollisionWorld m_world;
    Puck m_puck;
    /// The game's parking slot as a game starts it.
    float m_parkingSlot = 20.0f;
};

ScratchFolder* BoardCollisionTest::s_root = nullptr;
SceneGeometry* BoardCollisionTest::s_wide = nullptr;
SceneGeometry* BoardCollisionTest::s_narrow = nullptr;
SceneGeometry* BoardCollisionTest::s_short = nullptr;

TEST_F(BoardCollisionTest, FixtureBoardsAreAsWritten) {
    ASSERT_EQ(s_wide->BoardVertexCount(), 16u);
    EXPECT_EQ(s_wide->BoardVertices()[4 * 7 + 2], 3.0f);
    EXPECT_EQ(s_wide->BoardVertices()[4 * 10 + 2], -8.0f);
    ASSERT_EQ(s_narrow->BoardVertexCount(), 16u);
    EXPECT_EQ(s_short->BoardVertexCount(), 0u);
}

TEST_F(BoardCollisionTest, WallsReflectAndPushOut) {
    // d is the distance to the wall at |z| = 8; a touching puck (radius >= d) is pushed back
    // by 1 - d. Mirroring v about the normal n gives r = v - 2 (v.n) n; the spin direction is
    // r - 2 (r.m) m with m = 2 (v.n) n, normalised. For (0.6, 0, -0.8) against n = (0, 0, 1):
    // m = (0, 0, -1.6), r = (0.6, 0, 0.8), r.m = -1.28, spin = (0.6, 0, 0.8 - 4.096) / |..|,
    // |(0.6, 0, -3.296)| = sqrt(11.223616).
    const double spinLength = std::sqrt(11.223616);
    struct Case {
        float z;
        Vector3 direction;
        float newZ;
        Vector3 newDirection;
        Vector3 newSpin;
    };
    const Case cases[] = {
        {-7.5f, {0, 0, -1}, -7.0f, {0, 0, 1}, {0, 0, -1}},
        {-7.5f, {0.6, 0, -0.8}, -7.0f, {0.6, 0, 0.8}, {0.6 / spinLength, 0, -3.296 / spinLength}},
        {7.25f, {0, 0, 1}, 7.0f, {0, 0, -1}, {0, 0, 1}},
        {7.0f, {0, 0, 1}, 7.0f, {0, 0, -1}, {0, 0, 1}},    // exactly one radius: touching, no push
        {-7.0f, {0, 0, -1}, -7.0f, {0, 0, 1}, {0, 0, -1}}, // the same at the other wall
        {6.99f, {0, 0, 1}, 6.99f, {0, 0, 1}, {0, 0, 1}},   // 1.01 away: untouched
        {-6.99f, {0.6, 0, -0.8}, -6.99f, {0.6, 0, -0.8}, {0.6, 0, -0.8}},
    };
    for (const Case& c : cases) {
        PlacePuck(0.0f, c.z, c.direction);
        const CollisionWorld::BoardContact met = m_world.CollideWithBoard(*s_wide, m_puck);
        EXPECT_EQ(met.wall, c.newDirection.z != c.direction.z) << "z " << c.z;
        EXPECT_EQ(met.scorer, -1) << "z " << c.z;
        EXPECT_NEAR(m_puck.m_z, c.newZ, 1e-6f) << "z " << c.z;
        EXPECT_EQ(m_puck.m_x, 0.0f);
        EXPECT_NEAR(m_puck.Direction().x, c.newDirection.x, 1e-12) << "z " << c.z;
        EXPECT_NEAR(m_puck.Direction().z, c.newDirection.z, 1e-12) << "z " << c.z;
        EXPECT_NEAR(m_puck.SpinDirection().x, c.newSpin.x, 1e-12) << "z " << c.z;
        EXPECT_NEAR(m_puck.SpinDirection().z, c.newSpin.z, 1e-12) << "z " << c.z;
        EXPECT_EQ(m_puck.Step(), 0.01f); // speed is kept
    }
}

TEST_F(BoardCollisionTest, OnlyPucksBeyondOneUnitOfTheCentreLineMeetAWall) {
    // Walls at z = +-1.75: a puck at |z| = 1 is 0.75 from one, but only |z| > 1 is tested.
    // Tested at -1.0001, d = 0.7499 and the puck is pushed to -1.0001 + 0.2501 = -0.75.
    struct Case {
        float z;
        bool tested;
        float newZ;
    };
    const Case cases[] = {
        {-1.0f, false, -1.0f}, {1.0f, false, 1.0f}, {-1.0001f, true, -0.75f}, {1.0001f, true, 0.75f}};
    for (const Case& c : cases) {
        const double toward = c.z < 0 ? -1.0 : 1.0;
        PlacePuck(0.0f, c.z, Vector3(0.0, 0.0, toward));
        EXPECT_EQ(m_world.CollideWithBoard(*s_narrow, m_puck).wall, c.tested) << "z " << c.z;
        EXPECT_NEAR(m_puck.m_z, c.newZ, 1e-6f) << "z " << c.z;
        EXPECT_EQ(m_puck.Direction().z, c.tested ? -toward : toward) << "z " << c.z;
    }
}

TEST_F(BoardCollisionTest, GoalTestBoundsAndScoringSide) {
    // Inside the mouth: z + 1.5 < 3 and z - 1.5 > -3 (strict). Scored: x <= -10 for the
    // user (low-x end, the computer's flippers), x >= 10 for the computer (inclusive).
    // The pass names the side whose point it is and parks the puck; it awards nothing.
    constexpr int None = -1, Computer = 0, User = 1;
    struct Case {
        float x, z;
        int scorer;
    };
    const Case cases[] = {
        {-10.0f, 0.0f, User},    {-12.0f, 1.49f, User},     {-10.5f, -1.49f, User}, {-9.999f, 0.0f, None},
        {10.0f, 0.0f, Computer}, {11.0f, -1.49f, Computer}, {9.999f, 0.0f, None},   {-10.0f, 1.5f, None},
        {-10.0f, -1.5f, None},   {10.0f, 1.5f, None},       {15.0f, 5.0f, None},    {-15.0f, -5.0f, None},
    };
    for (const Case& c : cases) {
        Puck puck;
        puck.m_x = c.x;
        puck.m_z = c.z;
        const CollisionWorld::BoardContact met = m_world.CollideWithBoard(*s_wide, puck);
        EXPECT_EQ(met.scorer, c.scorer) << c.x << ", " << c.z;
        EXPECT_FALSE(met.wall) << c.x << ", " << c.z;
        EXPECT_EQ(puck.m_parked, c.scorer != None) << c.x << ", " << c.z;
        // Beyond an end but outside the mouth, nothing stops the puck.
        EXPECT_EQ(puck.m_x, c.x);
        EXPECT_EQ(puck.m_z, c.z);
    }
}

TEST_F(BoardCollisionTest, ScoredPuckIsNotWallTested) {
    // At z = 1.4 the puck is 0.35 from the wall at 1.75 and inside the mouth (2.9 < 3).
    PlacePuck(-10.0f, 1.4f, Vector3(0.0, 0.0, 1.0));
    const CollisionWorld::BoardContact goal = m_world.CollideWithBoard(*s_narrow, m_puck);
    EXPECT_EQ(goal.scorer, 1);
    EXPECT_FALSE(goal.wall);
    EXPECT_TRUE(m_puck.m_parked);
    EXPECT_EQ(m_puck.m_z, 1.4f);
    EXPECT_EQ(m_puck.Direction().z, 1.0);

    // Short of the goal line it meets the wall: pushed by 1 - 0.35 to 0.75.
    Puck other;
    other.m_x = -9.9f;
    other.m_z = 1.4f;
    other.SetDirections(Vector3(0.0, 0.0, 1.0));
    const CollisionWorld::BoardContact wall = m_world.CollideWithBoard(*s_narrow, other);
    EXPECT_EQ(wall.scorer, -1);
    EXPECT_TRUE(wall.wall);
    EXPECT_NEAR(other.m_z, 0.75f, 1e-6f);
    EXPECT_EQ(other.Direction().z, -1.0);
}

TEST_F(BoardCollisionTest, ParkedPuckScoresOnce) {
    PlacePuck(10.0f, 0.0f, Vector3(1.0, 0.0, 0.0));
    EXPECT_EQ(m_world.CollideWithBoard(*s_wide, m_puck).scorer, 0);
    m_puck.Update(m_parkingSlot);
    EXPECT_EQ(m_puck.m_x, 20.0f);
    EXPECT_EQ(m_world.CollideWithBoard(*s_wide, m_puck).scorer, -1);
    m_puck.Update(m_parkingSlot);
    EXPECT_EQ(m_world.CollideWithBoard(*s_wide, m_puck).scorer, -1);
}

TEST_F(BoardCollisionTest, BoardWithoutSixteenVerticesHasNoWallsOrGoals) {
    // The 12-vertex board was refused: a puck in the goal and one against where the wall
    // would be are both left alone.
    PlacePuck(-10.0f, 0.0f, Vector3(-1.0, 0.0, 0.0));
    EXPECT_EQ(m_world.CollideWithBoard(*s_short, m_puck).scorer, -1);
    EXPECT_FALSE(m_puck.m_parked);

    PlacePuck(0.0f, -7.5f, Vector3(0.0, 0.0, -1.0));
    EXPECT_FALSE(m_world.CollideWithBoard(*s_short, m_puck).wall);
    EXPECT_EQ(m_puck.m_z, -7.5f);
    EXPECT_EQ(m_puck.Direction().z, -1.0);

    const SceneGeometry missing(s_root->Path("missing"));
    ASSERT_EQ(missing.BoardVertexCount(), 0u);
    PlacePuck(10.0f, 0.0f, Vector3(1.0, 0.0, 0.0));
    EXPECT_EQ(m_world.CollideWithBoard(missing, m_puck).scorer, -1);
    EXPECT_FALSE(m_puck.m_parked);
}

TEST(SegmentDistanceTest, ClosestPointOfTheSegment) {
    // The puck sits at (0, -1.5, 0). t runs from b (0) to a (1) and is clamped to [0, 1].
    struct Case {
        float ax, ay, az, bx, by, bz;
        double distance;
    };
    const Case cases[] = {
        {-1, -1.5f, 2, 1, -1.5f, 2, 2.0},  // foot of the perpendicular inside
        {3, -1.5f, 0, 5, -1.5f, 0, 3.0},   // t = 2.5, clamped to a
        {-5, -1.5f, 0, -3, -1.5f, 0, 3.0}, // t = -1.5, clamped to b
        {-1, 0.5f, 0, 1, 0.5f, 0, 2.0},    // a segment 2 above the puck's level
        {3, -1.5f, 4, 3, -1.5f, -4, 3.0},  // along z
        {0, -1.5f, 5, 4, -1.5f, 2, 4.0},   // the line 3 x + 4 z = 20 is 20 / 5 from (0, 0); t = 0.4
    };
    CollisionWorld world;
    const Puck puck;
    for (const Case& c : cases) {
        Vector4 a;
        a.x = c.ax;
        a.y = c.ay;
        a.z = c.az;
        a.w = 1.0f;
        Vector4 b = a;
        b.x = c.bx;
        b.y = c.by;
        b.z = c.bz;
        EXPECT_NEAR(world.SegmentDistance(puck, a, b), c.distance, 1e-6) << c.ax << " " << c.az;
    }
}

} // namespace
