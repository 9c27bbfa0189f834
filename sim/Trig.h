#pragma once

#include <cmath>

/// Sine and cosine of a float angle in radians, worked out in double precision and
/// rounded once to float, so the result does not depend on the float maths library.
inline float SinF(float radians) {
    return static_cast<float>(std::sin(static_cast<double>(radians)));
}
inline float CosF(float radians) {
    return static_cast<float>(std::cos(static_cast<double>(radians)));
}
