#include "CollisionWorld.h"
#include "Puck.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// Four pucks far apart on a line at z = 100, all moving along +z, unless a test moves them.
class PuckContactTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 4; ++i) {
            m_pucks[i].m_x = 100.0f * static_cast<float>(i + 1);
            m_pucks[i].m_z = 100.0f;
            m_pucks[i].SetDirections(Vector3(0.0, 0.0, 1.0));
        }
    }

    void Place(int i, float x, float z, const Vector3& direction) {
        m_pucks[i].m_x = x;
        m_pucks[i].m_z = z;
        m_pucks[i].SetDirections(direction);
    }

    void ExpectUntouched(int i) {
        EXPECT_EQ(m_pucks[i].m_x, 100.0f * static_cast<float>(i + 1)) << "puck " << i;
        EXPECT_EQ(m_pucks[i].m_z, 100.0f) << "puck " << i;
        EXPECT_EQ(m_pucks[i].Direction().z, 1.0) << "puck " << i;
    }

    CollisionWorld m_world;
    Puck m_pucks[4];
};

TEST_F(PuckContactTest, HeadOnPairGetsBothVisits) {
    // A at (0.5, 0), B at (-0.5, 0): dist 1, h = (2 - 1) / 2 = 0.5.
    // Visit (A, B): A.x >= 0 so A.x += h, B.x -= h; B.z = 0 is not < 0 so A.z += h, B.z -= h:
    //   A (1.0, 0.5), B (-1.0, -0.5).
    // Visit (B, A), still dist 1 on the snapshot: B.x < 0 so B.x -= h, A.x += h; A.z = 0.5 is
    // not < 0 so B.z += h, A.z -= h: B (-1.5, 0), A (1.5, 0).
    // Directions: A (-1, 0, 0) mirrored about B's (1, 0, 0) is (1, 0, 0), B about A's old
    // one is (-1, 0, 0); the second visit turns both back.
    Place(0, 0.5f, 0.0f, Vector3(-1.0, 0.0, 0.0));
    Place(1, -0.5f, 0.0f, Vector3(1.0, 0.0, 0.0));
    m_world.CollidePucks(m_pucks, 2);
    EXPECT_EQ(m_pucks[0].m_x, 1.5f);
    EXPECT_EQ(m_pucks[0].m_z, 0.0f);
    EXPECT_EQ(m_pucks[1].m_x, -1.5f);
    EXPECT_EQ(m_pucks[1].m_z, 0.0f);
    EXPECT_EQ(m_pucks[0].Direction().x, -1.0);
    EXPECT_EQ(m_pucks[1].Direction().x, 1.0);
    EXPECT_EQ(m_pucks[0].Step(), 0.01f); // speeds are not changed
    EXPECT_EQ(m_pucks[1].Step(), 0.01f);
}

TEST_F(PuckContactTest, PushSidesFollowTheSignsAtEachVisit) {
    // A at (-0.5, 0.5), B at (0.5, -0.5): dist sqrt2, h = 1 - sqrt2 / 2 = 0.2928932.
    // Visit (A, B): A.x < 0: A.x -= h, B.x += h; B.z < 0: A.z -= h, B.z += h.
    // Visit (B, A): B.x > 0: B.x += h, A.x -= h; A.z = 0.5 - h > 0: B.z += h, A.z -= h.
    // So A ends at (-0.5 - 2h, 0.5 - 2h) and B at (0.5 + 2h, -0.5 + 2h).
    Place(0, -0.5f, 0.5f, Vector3(0.0, 0.0, 1.0));
    Place(1, 0.5f, -0.5f, Vector3(0.0, 0.0, 1.0));
    m_world.CollidePucks(m_pucks, 4);
    const float h2 = 2.0f * (1.0f - std::sqrt(2.0f) / 2.0f);
    EXPECT_NEAR(m_pucks[0].m_x, -0.5f - h2, 1e-6f);
    EXPECT_NEAR(m_pucks[0].m_z, 0.5f - h2, 1e-6f);
    EXPECT_NEAR(m_pucks[1].m_x, 0.5f + h2, 1e-6f);
    EXPECT_NEAR(m_pucks[1].m_z, -0.5f + h2, 1e-6f);
    ExpectUntouched(2);
    ExpectUntouched(3);
}

TEST_F(PuckContactTest, TouchingStartsAtTwoUnits) {
    // A (h, 0, h) with h = 1/sqrt2, B (1, 0, 0). Visit (A, B): A about (1, 0, 0) gives
    // (-h, 0, h); B about (h, 0, h) gives (1, 0, 0) - 2h (h, 0, h) = (0, 0, -1).
    // Visit (B, A): B about A's (-h, 0, h) gives (0, 0, -1) - 2(-h)(-h, 0, h) = (-1, 0, 0);
    // A about B's (0, 0, -1) gives (-h, 0, h) - 2h (0, 0, 1) = (-h, 0, -h).
    // Exactly 2 apart the pair touches and is pushed by h = 0.
    const double h = std::sqrt(0.5);
    struct Case {
        float bx;
        bool touch;
    };
    const Case cases[] = {{2.0f, true}, {2.0001f, false}};
    for (const Case& c : cases) {
        SetUp();
        Place(0, 0.0f, 1.0f, Vector3(h, 0.0, h));
        Place(1, c.bx, 1.0f, Vector3(1.0, 0.0, 0.0));
        m_world.CollidePucks(m_pucks, 2);
        EXPECT_EQ(m_pucks[0].m_x, 0.0f) << c.bx;
        EXPECT_EQ(m_pucks[0].m_z, 1.0f) << c.bx;
        EXPECT_EQ(m_pucks[1].m_x, c.bx) << c.bx;
        EXPECT_EQ(m_pucks[1].m_z, 1.0f) << c.bx;
        // Directions pass through float normals, so allow float rounding.
        EXPECT_NEAR(m_pucks[0].Direction().x, c.touch ? -h : h, 1e-6) << c.bx;
        EXPECT_NEAR(m_pucks[0].Direction().z, c.touch ? -h : h, 1e-6) << c.bx;
        EXPECT_NEAR(m_pucks[1].Direction().x, c.touch ? -1.0 : 1.0, 1e-6) << c.bx;
        EXPECT_NEAR(m_pucks[1].Direction().z, 0.0, 1e-6) << c.bx;
    }
}

TEST_F(PuckContactTest, OnlyPucksInPlayTakePart) {
    // Pucks 0 and 1 overlap, but with one puck or none in play no pair is tested.
    Place(0, 0.5f, 0.0f, Vector3(-1.0, 0.0, 0.0));
    Place(1, -0.5f, 0.0f, Vector3(1.0, 0.0, 0.0));
    for (std::uint32_t count : {0u, 1u}) {
        m_world.CollidePucks(m_pucks, count);
        EXPECT_EQ(m_pucks[0].m_x, 0.5f);
        EXPECT_EQ(m_pucks[1].m_x, -0.5f);
        EXPECT_EQ(m_pucks[0].Direction().x, -1.0);
    }
}

TEST_F(PuckContactTest, CountAboveFourIsHeldToFour) {
    // The snapshot holds four pucks: a larger count reads no further than the array, and
    // the last two pucks still take part.
    Place(2, 0.5f, 0.0f, Vector3(-1.0, 0.0, 0.0));
    Place(3, -0.5f, 0.0f, Vector3(1.0, 0.0, 0.0));
    m_world.CollidePucks(m_pucks, 1000);
    EXPECT_EQ(m_pucks[2].m_x, 1.5f);
    EXPECT_EQ(m_pucks[3].m_x, -1.5f);
    ExpectUntouched(0);
    ExpectUntouched(1);
}

} // namespace
