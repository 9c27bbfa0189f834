/*
 * Softens bright channels and expands colour ramps into one flat palette, in order.
 */
#include "Picture.h"

namespace {

double RollOff(double x) {
    // Both branches meet at 0.8, and 1.0 gives 0.9.
    return x < 0.8 ? x : 0.8 + (x - 0.8) / (1.0 + (x - 0.8) / 0.2);
}

} // namespace

Colour RollOff(Colour c) {
    return {RollOff(c.r), RollOff(c.g), RollOff(c.b)};
}

std::vector<Colour> Palette(std::initializer_list<Ramp> ramps) {
    std::vector<Colour> palette;
    for (const Ramp& ramp : ramps) {
        for (int i = 0; i < ramp.count; ++i) {
            // A one-colour ramp takes `from`, avoiding a division by zero.
            palette.push_back(Mix(ramp.from, ramp.to, ramp.count == 1 ? 0.0 : double(i) / (ramp.count - 1)));
        }
    }
    return palette;
}
