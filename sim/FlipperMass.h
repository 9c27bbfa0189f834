#pragma once

/// The mass of every flipper. The force shown on the panel is this times Flipper::Force,
/// and a flipper hit uses it as the striker's mass.
constexpr float FlipperMass = 3.0f;
