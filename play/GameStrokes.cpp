// The stroke drive: every tick each flipper's accumulator moves by its force (in
// degrees per tick) while it fires or returns.

#include "Game.h"

namespace {
/// A stroke turns back in the tick its angle first passes this, degrees.
constexpr float StrokeLimit = 75.0f;
} // namespace

void Game::DriveStroke(Flipper& flipper, float& accumulator, float step) {
    if (flipper.IsFiring()) {
        accumulator += step;
        flipper.SetAngle(accumulator);
    }
    if (flipper.Angle() > StrokeLimit) {
        flipper.SetFiring(false);
        flipper.SetReturning(true);
    }
    // The tick that passes the limit takes its rise back at once, so the top angle
    // is drawn twice. Fired again while returning, rise and fall cancel for one
    // tick and the upstroke resumes.
    if (flipper.IsReturning()) {
        if (flipper.IsFiring())
            flipper.SetReturning(false);
        accumulator -= step;
        flipper.SetAngle(accumulator);
    }
    // The accumulator is never reset: rounding can leave it a hair below 0, and the
    // next stroke starts from there.
    if (flipper.Angle() <= 0.0f) {
        const float rest = 0.0f;
        flipper.SetAngle(rest);
        flipper.SetReturning(false);
    }
}

void Game::DriveFlippers() {
    DriveFlippers(m_flippers, m_strokeAngle, m_flipperForce);
}

void Game::DriveFlippers(Flipper* flippers, float* strokeAngles, const float* forces) {
    for (int k : {0, 3, 1, 2})
        DriveStroke(flippers[k], strokeAngles[k], forces[k]);
}
