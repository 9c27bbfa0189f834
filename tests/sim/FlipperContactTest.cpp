#include "CollisionWorld.h"
#include "Flipper.h"
#include "Puck.h"

#include "TableLayout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A flipper's outline point (x, z) turns by angle a to (c x + s z, -s x + c z), c = cos a,
// s = sin a, and then moves to the pivot at y = -1.5. The flippers at -z are first given
// the half turn a0 = -3.141: c0 = -0.99999982, s0 = -0.00059265, which leaves them askew
// by 0.0006 radians. At a stroke of 75 degrees a = 75 * 3.141 / 180 = 1.30875,
// c = 0.2590575, s = 0.9658619; flippers 2 and 4 turn by -a.
//
// Flipper 1, left tip (-0.25, -2.75) at 75 degrees:
//   x = 4.5 + 0.2590575 * -0.25 + 0.9658619 * -2.75 = 4.5 - 0.0647644 - 2.6561202 = 1.7791154
//   z = 4.5 - 0.9658619 * -0.25 + 0.2590575 * -2.75 = 4.5 + 0.2414655 - 0.7124082 = 4.0290573
// Flipper 4, right base (0.5, 0) at rest: half turn (c0 * 0.5, -s0 * 0.5) = (-0.4999999, 0.0002963),
//   then to (4.5, -4.5): (4.0000001, -4.4997037).
struct OutlineCase {
    int flipper;
    float angle;
    int point;
    float x;
    float z;
};

const OutlineCase OutlineCases[] = {
    {1, 0.0f, CollisionWorld::LeftBase, 4.0f, 4.5f},
    {1, 0.0f, CollisionWorld::LeftTip, 4.25f, 1.75f},
    {1, 0.0f, CollisionWorld::TipRight, 4.75f, 1.75f},
    {2, 0.0f, CollisionWorld::RightBase, -4.0f, 4.5f},
    {2, 0.0f, CollisionWorld::RightTip, -4.25f, 1.75f},
    {3, 0.0f, CollisionWorld::LeftBase, -4.0000001f, -4.5002963f},
    {3, 0.0f, CollisionWorld::LeftTip, -4.2483702f, -1.7501486f},
    {4, 0.0f, CollisionWorld::RightBase, 4.0000001f, -4.4997037f},
    {4, 0.0f, CollisionWorld::RightTip, 4.2516298f, -1.7498523f},
    {1, 75.0f, CollisionWorld::LeftBase, 4.3704712f, 4.9829309f},
    {1, 75.0f, CollisionWorld::LeftTip, 1.7791154f, 4.0290573f},
    {2, 75.0f, CollisionWorld::RightTip, -1.7791154f, 4.0290573f},
    {3, 75.0f, CollisionWorld::LeftTip, -1.7788368f, -4.0306699f},
    {4, 75.0f, CollisionWorld::RightTip, 1.7793950f, -4.0274448f},
    {4, 75.0f, CollisionWorld::TipLeft, 1.9092099f, -3.5445907f},
};

TEST(FlipperOutlineTest, PlacedPointsAtRestAndAtSeventyFiveDegrees) {
    for (const OutlineCase& c : OutlineCases) {
        CollisionWorld world;
        Flipper flipper;
        flipper.SetAngle(c.angle);
        const int i = c.flipper - 1;
        world.SetFlipperRotation(c.flipper == 2 || c.flipper == 4, flipper);
        world.SetFlipperTranslation(FlipperPivots[i].x, FlipperPivots[i].z);
        world.LoadFlipperMatrices();
        Vector4 v = world.Outline(c.point);
        if (c.flipper >= 3) {
            world.PlaceTurnedOutlinePoint(v);
        } else {
            world.PlaceOutlinePoint(v);
        }
        EXPECT_NEAR(v.x, c.x, 2e-6f) << "flipper " << c.flipper << " angle " << c.angle << " point "
                                     << c.point;
        EXPECT_NEAR(v.y, -1.5f, 1e-6f);
        EXPECT_NEAR(v.z, c.z, 2e-6f) << "flipper " << c.flipper << " angle " << c.angle << " point "
                                     << c.point;
        EXPECT_EQ(v.w, 1.0f);
    }
}

TEST(FlipperOutlineTest, HalfTurnFallsJustShortOfHalfATurn) {
    // cos(-3.141) = -0.99999982, sin(-3.141) = -0.00059265355 (pi - 3.141 = 0.00059265); the
    // float -3.141f would give a sine 3e-8 away.
    const CollisionWorld world;
    const Matrix4& turn = world.HalfTurn();
    EXPECT_NEAR(turn.Entry(0), -0.99999982f, 1e-8f);
    EXPECT_NEAR(turn.Entry(2), -0.00059265355f, 1e-10f);
    EXPECT_NEAR(turn.Entry(8), 0.00059265355f, 1e-10f);
    EXPECT_NEAR(turn.Entry(10), -0.99999982f, 1e-8f);
    EXPECT_EQ(turn.Entry(5), 1.0f);
    EXPECT_EQ(turn.Entry(15), 1.0f);
    EXPECT_EQ(turn.Entry(3), 0.0f);
}

TEST(FlipperStrikeTest, SwungFlipperStrikesAtItsTip) {
    // At 75 degrees the leading side's tip end of each flipper lies near x = +-1.779 (table
    // above); a puck sitting there touches that flipper and no other.
    struct Case {
        float x, z;
    };
    const Case cases[4] = {{1.7791154f, 4.0290573f},
                           {-1.7791154f, 4.0290573f},
                           {-1.7788368f, -4.0306699f},
                           {1.7793950f, -4.0274448f}};
    for (int struck = 0; struck < 4; ++struck) {
        CollisionWorld world;
        Flipper flippers[4];
        Puck puck;
        for (Flipper& f : flippers) {
            f.SetAngle(75.0f);
            f.Fire();
        }
        puck.m_x = cases[struck].x;
        puck.m_z = cases[struck].z;
        world.CollideWithFlippers(flippers[0], flippers[1], flippers[2], flippers[3], puck);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(flippers[i].IsReturning(), i == struck)
                << "struck " << struck + 1 << " flipper " << i + 1;
        }
    }
}

/// The four flippers at rest and a new puck: speed 0.1 (step 0.01), spin rate 10.
class FlipperContactTest : public ::testing::Test {
protected:
    void Collide() {
        m_world.CollideWithFlippers(m_flippers[0], m_flippers[1], m_flippers[2], m_flippers[3], m_puck);
    }

    CollisionWorld m_world;
    Flipper m_flippers[4];
    Puck m_puck;
    /// The game's parking slot as a game starts it.
    float m_parkingSlot = 20.0f;
};

TEST(FlipperStrikeTest, EachFlipperStrikesWithItsLeadingSide) {
    // A puck 0.93 from the leading side edge of one flipper at rest, clear of its tip edge
    // (1.63 away) and of the other flippers, moving toward that edge. The side normal
    // (-2.75, 0, -0.25) / sqrt(7.625) mirrors (1, 0, 0) to (1 - 2 * 7.5625 / 7.625, 0,
    // -2 * 0.6875 / 7.625) = (-0.983607, 0, -0.180328); the others are its mirror images
    // (flippers 3 and 4 within 0.002, from their half turn).
    struct Case {
        float x, z;
        double directionX;
        double outX, outZ;
    };
    const Case cases[4] = {
        {3.2f, 3.0f, 1.0, -0.983607, -0.180328},
        {-3.2f, 3.0f, -1.0, 0.983607, -0.180328},
        {-3.2f, -3.0f, -1.0, 0.983607, 0.180328},
        {3.2f, -3.0f, 1.0, -0.983607, 0.180328},
    };
    for (int struck = 0; struck < 4; ++struck) {
        CollisionWorld world;
        Flipper flippers[4];
        Puck puck;
        for (Flipper& f : flippers) {
            f.Fire();
        }
        const Case& c = cases[struck];
        puck.m_x = c.x;
        puck.m_z = c.z;
        puck.SetDirections(Vector3(c.directionX, 0.0, 0.0));
        world.CollideWithFlippers(flippers[0], flippers[1], flippers[2], flippers[3], puck);

        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(flippers[i].IsFiring(), i != struck) << "struck " << struck + 1 << " flipper " << i + 1;
            EXPECT_EQ(flippers[i].IsReturning(), i == struck)
                << "struck " << struck + 1 << " flipper " << i + 1;
        }
        // 2 * 0.1 + 1.5 * 0.1 = 0.35, a step of 0.035.
        EXPECT_NEAR(puck.Step(), 0.035f, 1e-7f) << "flipper " << struck + 1;
        // Spin direction along the direction: 10 + 1 / (0.1 * 2) = 15.
        EXPECT_NEAR(puck.SpinRate(), 15.0f, 1e-4f) << "flipper " << struck + 1;
        EXPECT_NEAR(puck.Direction().x, c.outX, 2e-3) << "flipper " << struck + 1;
        EXPECT_NEAR(puck.Direction().z, c.outZ, 2e-3) << "flipper " << struck + 1;
        EXPECT_EQ(puck.m_x, c.x);
        EXPECT_EQ(puck.m_z, c.z);
    }
}

TEST_F(FlipperContactTest, PassLeavesTheOutlineLocal) {
    m_puck.m_x = 3.2f;
    m_puck.m_z = 3.0f;
    Collide();
    const Vector4& base = m_world.Outline(CollisionWorld::LeftBase);
    EXPECT_EQ(base.x, -0.5f);
    EXPECT_EQ(base.z, 0.0f);
    EXPECT_EQ(base.w, 1.0f);
    const Vector4& tip = m_world.Outline(CollisionWorld::TipRight);
    EXPECT_EQ(tip.x, 0.25f);
    EXPECT_EQ(tip.z, -2.75f);
    EXPECT_EQ(m_world.TipNormal().z, -1.0f);
    // The side normals, rounded to float: (-+0.99589, 0, -0.09054).
    EXPECT_NEAR(m_world.LeftSideNormal().x, -0.9958932f, 1e-6f);
    EXPECT_NEAR(m_world.LeftSideNormal().z, -0.0905357f, 1e-6f);
    EXPECT_NEAR(m_world.RightSideNormal().x, 0.9958932f, 1e-6f);
    EXPECT_NEAR(m_world.RightSideNormal().z, -0.0905357f, 1e-6f);
    EXPECT_EQ(m_world.RightSideNormal().w, 0.0f);
}

TEST_F(FlipperContactTest, FarPuckIsLeftAlone) {
    m_puck.m_x = 0.0f;
    m_puck.m_z = 0.0f;
    for (Flipper& f : m_flippers) {
        f.SetAngle(75.0f);
        f.Fire();
    }
    Collide();
    for (const Flipper& f : m_flippers) {
        EXPECT_TRUE(f.IsFiring());
        EXPECT_FALSE(f.IsReturning());
    }
    EXPECT_EQ(m_puck.Step(), 0.01f);
    EXPECT_EQ(m_puck.Direction().x, static_cast<double>(-0.1f));
}

TEST_F(FlipperContactTest, HitFormula) {
    // s = (v M + u G) - u G / M with M = 2, G = 3: s = 2 v + 1.5 u. u = strength / 0.1.
    // Spin rate' = spin rate + (spin direction . direction) / (v M).
    struct Case {
        float speed;
        int strengthPresses;
        bool firing;
        Vector3 spinDirection;
        float step;
        float spinRate;
    };
    const Case cases[] = {
        {0.1f, 0, false, {0, 0, 1}, 0.035f, 10.0f},     // 0.2 + 0.15; perpendicular spin: no change
        {0.1f, 0, true, {0, 0, 1}, 0.035f, 10.0f},      // a moving flipper hits no harder
        {0.5f, 0, false, {0.6, 0, 0.8}, 0.115f, 10.6f}, // 1.0 + 0.15; 10 + 0.6 / 1.0
        {0.1f, 90, false, {1, 0, 0}, 0.17f, 15.0f},     // u = 1: 0.2 + 1.5; 10 + 1 / 0.2
        {-1.0f, 0, false, {-1, 0, 0}, -0.185f, 10.5f},  // -2 + 0.15; 10 + -1 / -2
    };
    for (const Case& c : cases) {
        CollisionWorld world;
        Flipper flipper;
        Puck puck;
        for (int press = 0; press < c.strengthPresses; ++press) {
            flipper.StrengthUp();
        }
        flipper.SetFiring(c.firing);
        puck.SetSpeed(c.speed);
        puck.SetDirections(Vector3(1.0, 0.0, 0.0));
        puck.SetSpinDirection(c.spinDirection);
        world.ImpartFlipperHit(flipper, puck);
        EXPECT_NEAR(puck.Step(), c.step, 1e-6f) << "speed " << c.speed;
        EXPECT_NEAR(puck.SpinRate(), c.spinRate, 1e-4f) << "speed " << c.speed;
        // The speed before the hit is what Speed recorded.
        EXPECT_NEAR(puck.LastSpeed(), c.speed, 1e-6f);
        EXPECT_EQ(puck.Direction().x, 1.0);
    }
}

TEST_F(FlipperContactTest, HitOnAStillPuckKeepsItsSpin) {
    // v = 0: the spin term would divide by v M = 0, so the spin rate is left as it was.
    m_puck.SetSpeed(0.0f);
    m_puck.SetDirections(Vector3(1.0, 0.0, 0.0));
    m_world.ImpartFlipperHit(m_flippers[0], m_puck);
    EXPECT_NEAR(m_puck.Step(), 0.015f, 1e-8f); // 0 + 1.5 * 0.1, times 0.1
    EXPECT_NEAR(m_puck.SpinRate(), 10.0f, 1e-5f);
    EXPECT_TRUE(std::isfinite(m_puck.SpinStep()));
}

TEST_F(FlipperContactTest, ContactAtExactlyOneRadiusAndCornerHits) {
    // Side normal (-1, 0, 0), tip normal (-h, 0, -h) with h = 1/sqrt2; the puck moves along
    // (h, 0, h). About the side alone it leaves along (-h, 0, h); about the tip alone along
    // (h, 0, h) + 2 (-h, 0, -h) = (-h, 0, -h). Side first, then tip: (-h, 0, h) is parallel to
    // the tip face and keeps its way (tip first would end at (h, 0, -h)).
    // Two hits from v = 0.1: 2 (2 * 0.1 + 0.15) + 0.15 = 0.85, a step of 0.085.
    const double h = std::sqrt(0.5);
    Vector4 side;
    side.SetDirection(-1.0, 0.0, 0.0);
    Vector4 tip;
    tip.SetDirection(-h, 0.0, -h);
    struct Case {
        float sideDistance, tipDistance;
        bool hit;
        float step;
        double x, z;
    };
    const Case cases[] = {
        {1.0f, 2.0f, true, 0.035f, -h, h},      {2.0f, 1.0f, true, 0.035f, -h, -h},
        {0.5f, 0.5f, true, 0.085f, -h, h},      {1.0f, 1.0f, true, 0.085f, -h, h},
        {1.0001f, 1.0001f, false, 0.01f, h, h},
    };
    for (const Case& c : cases) {
        CollisionWorld world;
        Flipper flipper;
        Puck puck;
        flipper.Fire();
        puck.SetDirections(Vector3(h, 0.0, h));
        bool contact = false;
        world.ResolveFlipperContact(c.sideDistance, contact, flipper, puck, side, c.tipDistance, tip);
        EXPECT_FALSE(contact);
        EXPECT_EQ(flipper.IsFiring(), !c.hit) << c.sideDistance << " " << c.tipDistance;
        EXPECT_EQ(flipper.IsReturning(), c.hit) << c.sideDistance << " " << c.tipDistance;
        EXPECT_NEAR(puck.Step(), c.step, 1e-7f) << c.sideDistance << " " << c.tipDistance;
        EXPECT_NEAR(puck.Direction().x, c.x, 1e-6) << c.sideDistance << " " << c.tipDistance;
        EXPECT_NEAR(puck.Direction().z, c.z, 1e-6) << c.sideDistance << " " << c.tipDistance;
    }
}

TEST_F(FlipperContactTest, PuckHeldAgainstAFlipperStaysFinite) {
    // Left overlapping flipper 1 at full strength, the puck is struck every frame: each hit
    // at least doubles its speed, which would overflow a float within 130 frames. The step
    // is held to one radius per frame instead.
    for (int press = 0; press < 90; ++press) {
        m_flippers[0].StrengthUp();
    }
    for (int frame = 0; frame < 200; ++frame) {
        m_puck.Update(m_parkingSlot);
        m_puck.m_x = 3.2f;
        m_puck.m_z = 3.0f;
        Collide();
        ASSERT_LE(std::fabs(m_puck.Step()), 1.0f) << "frame " << frame;
        ASSERT_TRUE(std::isfinite(m_puck.SpinStep())) << "frame " << frame;
        ASSERT_TRUE(std::isfinite(m_puck.SpinAngle())) << "frame " << frame;
        ASSERT_TRUE(std::isfinite(m_puck.Direction().x)) << "frame " << frame;
    }
    EXPECT_TRUE(m_flippers[0].IsReturning());
    EXPECT_EQ(std::fabs(m_puck.Step()), 1.0f);
}

} // namespace
