#include "Puck.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
/// One tick of a puck on the table, which takes no parking slot.
void Slide(Puck& puck) {
    float parkingSlot = 20.0f;
    puck.Update(parkingSlot);
}

// With time step 0.1 and mass 2 the friction rule comes to
//   step' = step - 0.38 * 0.1^2 + 0.65 * step^2 / 2 = step - 0.0038 + 0.325 step^2,
// and the spin step changes by the same amount.

TEST(PuckTest, NewPuckFirstUpdate) {
    Puck puck;
    Slide(puck);
    // Direction (-0.1, 0, 0.1) normalised is (-1/sqrt2, 0, 1/sqrt2); the move is 0.01 along it.
    const double h = std::sqrt(0.5);
    EXPECT_NEAR(puck.Direction().x, -h, 1e-12);
    EXPECT_NEAR(puck.Direction().z, h, 1e-12);
    EXPECT_NEAR(puck.m_x, -0.01 * h, 1e-9);
    EXPECT_NEAR(puck.m_z, 0.01 * h, 1e-9);
    EXPECT_EQ(puck.m_y, -1.5f);
    // 0.01 - 0.0038 + 0.325 * 0.0001 = 0.0062325; spin step 1 - 0.0038 + 0.0000325 = 0.9962325.
    EXPECT_NEAR(puck.Step(), 0.0062325f, 5e-9f);
    EXPECT_NEAR(puck.SpinStep(), 0.9962325f, 1e-7f);
    // Spin angle 1.0 + step 0.01 + spin rate (1.0 / 0.1 = 10) * spin direction x (-0.1) = 0.01.
    EXPECT_NEAR(puck.SpinAngle(), 0.01f, 1e-6f);
    // Speed and acceleration from the start of the frame: 0.01 / 0.1 = 0.1, 0.1 / 0.1 = 1.
    EXPECT_NEAR(puck.LastSpeed(), 0.1f, 1e-7f);
    EXPECT_NEAR(puck.LastAcceleration(), 1.0f, 1e-6f);
    EXPECT_FALSE(puck.m_parked);
}

TEST(PuckTest, StoppedPuckStaysPutOneFrameThenSlidesBackwards) {
    Puck puck;
    puck.SetStart(2.0f, -3.0f);
    puck.SetSpeed(0.0f);
    Slide(puck);
    EXPECT_EQ(puck.m_x, 2.0f);
    EXPECT_EQ(puck.m_z, -3.0f);
    // 0 - 0.0038 + 0; the spin step 1 - 0.0038.
    EXPECT_NEAR(puck.Step(), -0.0038f, 1e-9f);
    EXPECT_NEAR(puck.SpinStep(), 0.9962f, 1e-7f);
}

TEST(PuckTest, FrictionStepsAroundTheFixedPoints) {
    // The fixed points are +-sqrt(0.0038 / 0.325) = +-0.108131: the positive one repels,
    // the negative one attracts. Each start step is set as speed * 0.1.
    struct Case {
        float speed;
        float nextStep;
    };
    const Case cases[] = {
        {1.08f, 0.1079908f},  // 0.108 - 0.0038 + 0.0037908: shrinks
        {1.09f, 0.10906133f}, // 0.109 - 0.0038 + 0.00386133: grows
        {0.5f, 0.0470125f},   // 0.05 - 0.0038 + 0.0008125
        {-0.5f, -0.0529875f}, // -0.05 - 0.0038 + 0.0008125
        {-1.0f, -0.10055f},   // -0.1 - 0.0038 + 0.00325: on toward -0.108
        {-2.0f, -0.1908f},    // -0.2 - 0.0038 + 0.013: back toward -0.108
        {5.0f, 0.57745f},     // 0.5 - 0.0038 + 0.08125
        {-10.0f, -0.6788f},   // -1 - 0.0038 + 0.325
    };
    for (const Case& c : cases) {
        Puck puck;
        puck.SetSpeed(c.speed);
        Slide(puck);
        EXPECT_NEAR(puck.Step(), c.nextStep, 1e-7f) << "speed " << c.speed;
    }
}

TEST(PuckTest, StepSettlesAtTheAttractingFixedPoint) {
    Puck puck;
    for (int frame = 0; frame < 2000; ++frame) {
        Slide(puck);
    }
    EXPECT_NEAR(puck.Step(), -0.108131f, 1e-5f);
    EXPECT_NEAR(PuckBalanceStep, 0.108131f, 1e-5f) << "the named balance step is the fixed point";
}

TEST(PuckTest, SetSpeedBoundsTheStepToOneRadius) {
    // The step is speed * 0.1, kept within +-1 (the radius) so it cannot run away.
    struct Case {
        float speed;
        float step;
    };
    const Case cases[] = {
        {0.5f, 0.05f}, {-3.0f, -0.3f},  {9.9f, 0.99f}, {10.0f, 1.0f},
        {25.0f, 1.0f}, {-25.0f, -1.0f}, {1e30f, 1.0f},
    };
    for (const Case& c : cases) {
        Puck puck;
        puck.SetSpeed(c.speed);
        EXPECT_NEAR(puck.Step(), c.step, 1e-7f) << "speed " << c.speed;
    }
}

TEST(PuckTest, UpdateBoundsTheNextStepToOneRadius) {
    // 1 - 0.0038 + 0.325 = 1.3212 and 0.9 - 0.0038 + 0.26325 = 1.15945 are both above one
    // radius per frame; the rule is kept and the result held at 1.
    for (float speed : {10.0f, 9.0f}) {
        Puck puck;
        puck.SetSpeed(speed);
        Slide(puck);
        EXPECT_EQ(puck.Step(), 1.0f) << "speed " << speed;
        Slide(puck);
        EXPECT_EQ(puck.Step(), 1.0f) << "speed " << speed;
    }
}

TEST(PuckTest, SpeedAccelerationAndSpinRateAreMeasuredPerTimeStep) {
    Puck puck;
    puck.SetSpeed(0.5f);
    // A step of 0.05 per frame is 0.05 / 0.1 = 0.5 per time step, and 0.05 / 0.1 / 0.1 = 5
    // as an acceleration.
    EXPECT_NEAR(puck.Speed(), 0.5f, 1e-6f);
    EXPECT_NEAR(puck.Acceleration(), 5.0f, 1e-5f);
    // 20 degrees per time step is 2 per frame.
    puck.SetSpinRate(20.0f);
    EXPECT_NEAR(puck.SpinStep(), 2.0f, 1e-6f);
}

TEST(PuckTest, ResetPuckMovesAndSpinsOffAsANewOneDoes) {
    Puck puck;
    // A bounce turns the spin with the motion.
    puck.SetDirections(Vector3(0.0, 0.0, 1.0));
    EXPECT_EQ(puck.SpinDirection().z, 1.0);
    puck.SetSpinDirection(Vector3(1.0, 0.0, 0.0));
    puck.ResetDirection();
    Slide(puck);
    // As in a new puck's first frame: 0.01 along (-1, 0, 1) / sqrt2, and the spin angle
    // 1.0 + 0.01 + 10 * -0.1 = 0.01, which only the spin direction's x of -0.1 gives.
    const double h = std::sqrt(0.5);
    EXPECT_NEAR(puck.m_x, -0.01 * h, 1e-9);
    EXPECT_NEAR(puck.m_z, 0.01 * h, 1e-9);
    EXPECT_NEAR(puck.SpinAngle(), 0.01f, 1e-6f);
}

class ParkingTest : public ::testing::Test {
protected:
    /// The game's parking slot as a game starts it.
    float m_parkingSlot = 20.0f;
};

TEST_F(ParkingTest, ParkedPucksTakeSuccessiveSlots) {
    Puck first;
    Puck second;
    Puck free;
    first.m_parked = true;
    second.m_parked = true;
    first.Update(m_parkingSlot);
    free.Update(m_parkingSlot);
    second.Update(m_parkingSlot);
    EXPECT_EQ(first.m_x, 20.0f);
    EXPECT_EQ(first.m_z, 20.0f);
    EXPECT_EQ(second.m_x, 21.0f);
    EXPECT_EQ(second.m_z, 21.0f);
    EXPECT_EQ(m_parkingSlot, 22.0f);
    // A parked puck neither moves by its step nor feels friction.
    EXPECT_EQ(first.Step(), 0.01f);
    EXPECT_EQ(first.SpinStep(), 1.0f);
    EXPECT_EQ(first.SpinAngle(), 1.0f);
    free.Update(m_parkingSlot);
    EXPECT_EQ(m_parkingSlot, 22.0f);
    first.Update(m_parkingSlot);
    EXPECT_EQ(first.m_x, 22.0f);
    EXPECT_EQ(m_parkingSlot, 23.0f);
}

TEST_F(ParkingTest, ReturnToStartBringsAParkedPuckBackUnchanged) {
    Puck puck;
    puck.SetStart(-3.0f, 2.5f);
    puck.SetSpeed(0.7f);
    puck.SetSpinRate(4.0f);
    puck.SetDirections(Vector3(0.6, 0.0, 0.8));
    puck.SetSpinDirection(Vector3(0.0, 0.0, -1.0));
    puck.m_parked = true;
    puck.Update(m_parkingSlot);
    EXPECT_EQ(puck.m_x, 20.0f);

    puck.ReturnToStart();
    EXPECT_FALSE(puck.m_parked);
    EXPECT_EQ(puck.m_x, -3.0f);
    EXPECT_EQ(puck.m_z, 2.5f);
    EXPECT_NEAR(puck.Step(), 0.07f, 1e-8f);
    EXPECT_NEAR(puck.SpinRate(), 4.0f, 1e-6f);
    EXPECT_EQ(puck.Direction().x, 0.6);
    EXPECT_EQ(puck.Direction().z, 0.8);
    EXPECT_EQ(puck.SpinDirection().z, -1.0);
}

} // namespace
