#include "Flipper.h"
#include "FlipperMass.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(FlipperTest, CornerNormals) {
    // The left side face: C1 - C0 = (0.25, 0, -2.75), of length L = sqrt(7.625), crossed with
    // the unit downward edge (0, -1, 0) gives (-2.75, 0, -0.25) / L = (-0.99589, 0, -0.09054).
    // The top face: C7 - C4 = (-0.25, 0, -2.75) / L crossed with (-1, 0, 0) gives
    // (0, 2.75 / L, 0) = (0, 0.99589, 0); the edges meet at 84.8 degrees, not 90.
    const double length = std::sqrt(7.625);
    // Read from the array the flipper is drawn with.
    const Flipper flipper;
    const Vector3* normals = flipper.Normals();
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(normals[k].x, -2.75 / length, 1e-12) << k;
        EXPECT_NEAR(normals[k].y, 0.0, 1e-12) << k;
        EXPECT_NEAR(normals[k].z, -0.25 / length, 1e-12) << k;
    }
    for (int k = 4; k < 8; ++k) {
        EXPECT_NEAR(normals[k].x, 0.0, 1e-12) << k;
        EXPECT_NEAR(normals[k].y, 2.75 / length, 1e-12) << k;
        EXPECT_NEAR(normals[k].z, 0.0, 1e-12) << k;
    }
}

TEST(FlipperTest, StartStrengthGivesForceOneAndVelocityOneTenth) {
    const Flipper flipper;
    // Force 0.01 / 0.1 / 0.1 = 1 (0.99999994 in float), shown times the mass 3 as 2.9999998.
    EXPECT_EQ(flipper.Force() * FlipperMass, 2.9999998f);
    // Velocity 0.01 / 0.1 = 0.1.
    EXPECT_NEAR(flipper.Velocity(), 0.1f, 1e-8f);
}

TEST(FlipperTest, StrengthUpStopsAtTheTop) {
    Flipper flipper;
    for (int press = 0; press < 90; ++press) {
        flipper.StrengthUp();
    }
    // 90 float steps of 0.001 from 0.01 end a hair above the double 0.1.
    EXPECT_NEAR(flipper.Strength(), 0.1f, 1e-7f);
    EXPECT_GT(static_cast<double>(flipper.Strength()), 0.1);
    flipper.StrengthUp();
    EXPECT_EQ(flipper.Strength(), 0.1f);
    for (int press = 0; press < 20; ++press) {
        flipper.StrengthUp();
        EXPECT_EQ(flipper.Strength(), 0.1f);
    }
    // At the top the force is 10 and the stroke steps 30 degrees per frame.
    EXPECT_NEAR(flipper.Force() * FlipperMass, 30.0f, 1e-5f);
    EXPECT_NEAR(flipper.Velocity(), 1.0f, 1e-6f);
}

TEST(FlipperTest, StrengthDownStopsAtTheBottom) {
    Flipper flipper;
    for (int press = 0; press < 5; ++press) {
        flipper.StrengthDown();
        EXPECT_EQ(flipper.Strength(), 0.01f);
    }
    flipper.StrengthUp();
    flipper.StrengthUp();
    EXPECT_NEAR(flipper.Strength(), 0.012f, 1e-8f);
    flipper.StrengthDown();
    EXPECT_NEAR(flipper.Strength(), 0.011f, 1e-8f);
}

} // namespace
