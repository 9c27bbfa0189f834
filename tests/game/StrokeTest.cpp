// Flipper strokes as a player sees them: angles frame by frame from the firing
// frame to rest.

#include <vector>

#include "GameFixture.h"
#include "GameSetup.h"

namespace {

using Strokes = GameFixture;

/// Runs frames until the flipper is back at rest; returns the angle its field holds
/// after each frame's stroke drive (flipper 1 is drawn as driven).
std::vector<float> StrokeAngles(Game& w, Flipper& flipper) {
    std::vector<float> angles;
    do {
        w.Tick();
        angles.push_back(flipper.Angle());
    } while ((flipper.IsFiring() || flipper.IsReturning()) && angles.size() < 500);
    return angles;
}

/// k, 2k, ... up to the last multiple of k not past 75, that top angle again, then
/// back down by k to 0: the stroke turns in the frame it first passes 75 and takes
/// that frame's rise back at once.
std::vector<float> ExpectedStroke(int k) {
    std::vector<float> angles;
    for (int a = k; a <= 75; a += k)
        angles.push_back(static_cast<float>(a));
    for (int a = (75 / k) * k; a > 0; a -= k)
        angles.push_back(static_cast<float>(a));
    angles.push_back(0.0f);
    return angles;
}

void ExpectAngles(const std::vector<float>& actual, const std::vector<float>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-3) << "frame " << i + 1;
}

TEST_F(Strokes, StartStrengthSwingsThreeDegreesAFrameFor51Frames) {
    // Force 0.01 / 0.1 / 0.1 = 1 (to float rounding), times the flipper mass 3.
    game->OnMouseButton(0, true);
    const std::vector<float> angles = StrokeAngles(*game, GameSetup(*game).Flippers()[0]);
    EXPECT_NEAR(game->FlipperForces()[0], 3.0f, 1e-6);
    EXPECT_EQ(angles.size(), 51u);
    ExpectAngles(angles, ExpectedStroke(3));
}

TEST_F(Strokes, FullStrengthSwingsThirtyDegreesAFrame) {
    // 90 presses of 0.001 take the strength from 0.01 to 0.1: force 30.
    for (int i = 0; i < 100; ++i)
        Key('5');
    EXPECT_FLOAT_EQ(game->Flippers()[0].Strength(), 0.1f);
    Key('3');
    ExpectAngles(StrokeAngles(*game, GameSetup(*game).Flippers()[0]), {30, 60, 60, 30, 0});
    EXPECT_NEAR(game->FlipperForces()[0], 30.0f, 1e-4);
}

TEST_F(Strokes, AStepOfSevenTurnsAtSeventy) {
    Flipper& f = GameSetup(*game).Flippers()[0];
    float accumulator = 0.0f;
    f.Fire();
    std::vector<float> angles;
    do {
        game->DriveStroke(f, accumulator, 7.0f);
        angles.push_back(f.Angle());
    } while (f.IsFiring() || f.IsReturning());
    ExpectAngles(angles, ExpectedStroke(7));
}

TEST_F(Strokes, MirroredFlipperFieldHoldsTheNegatedAngleAfterDrawing) {
    GameSetup(*game).Flippers()[1].Fire();
    Frames(1);
    EXPECT_FLOAT_EQ(game->Flippers()[1].Angle(), -3.0f);
    // The drive overwrites the negation from the accumulator in the next frame.
    Frames(1);
    EXPECT_FLOAT_EQ(game->Flippers()[1].Angle(), -6.0f);
    EXPECT_FLOAT_EQ(game->StrokeAngles()[1], 6.0f);
}

TEST_F(Strokes, TouchDuringUpstrokeReturnsFromTheAngleReached) {
    Flipper& f = GameSetup(*game).Flippers()[0];
    f.Fire();
    Frames(5); // 3, 6, 9, 12, 15
    f.SetFiring(false);
    f.SetReturning(true);
    ExpectAngles(StrokeAngles(*game, f), {12, 9, 6, 3, 0});
}

TEST_F(Strokes, TouchAtRestDelaysTheNextStrokeByAFrame) {
    Flipper& f = GameSetup(*game).Flippers()[0];
    f.SetFiring(false);
    f.SetReturning(true);
    Frames(1);
    EXPECT_FLOAT_EQ(f.Angle(), 0.0f);
    EXPECT_NEAR(game->StrokeAngles()[0], -3.0f, 1e-6);
    EXPECT_FALSE(f.IsReturning());
    f.Fire();
    Frames(1);
    EXPECT_FLOAT_EQ(f.Angle(), 0.0f); // -3 + 3: nothing shows yet
    Frames(1);
    EXPECT_NEAR(f.Angle(), 3.0f, 1e-5);
}

TEST_F(Strokes, FiringDuringUpstrokeChangesNothing) {
    Flipper& f = GameSetup(*game).Flippers()[0];
    f.Fire();
    Frames(2);
    f.Fire();
    Frames(1);
    EXPECT_NEAR(f.Angle(), 9.0f, 1e-5);
}

TEST_F(Strokes, FiredAgainWhileReturningResumesTheUpstroke) {
    Flipper& f = GameSetup(*game).Flippers()[0];
    f.Fire();
    Frames(27); // up to 75, 75 again, then 72
    EXPECT_NEAR(f.Angle(), 72.0f, 1e-4);
    ASSERT_TRUE(f.IsReturning());
    f.Fire();
    Frames(1); // rise and fall cancel; returning is cleared
    EXPECT_NEAR(f.Angle(), 72.0f, 1e-4);
    EXPECT_FALSE(f.IsReturning());
    Frames(1);
    EXPECT_NEAR(f.Angle(), 75.0f, 1e-4);
}

} // namespace
