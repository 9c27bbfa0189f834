/*
 * Returns a reference to one static float, initially 3.0, so writes through it persist across
 * calls.
 */
#include "FlipperMass.h"

float& FlipperMass() {
    static float mass = 3.0f;
    return mass;
}
