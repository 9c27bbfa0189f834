#pragma once

/// The mass of every flipper (3.0), shared by the whole program. The force shown on the
/// panel is this times Flipper::Force, and a flipper hit uses it as the striker's mass.
float& FlipperMass();
