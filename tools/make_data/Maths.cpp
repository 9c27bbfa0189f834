/*
 * Supplies the trigonometry, distances and repeatable noise the pictures are shaded with, built on
 * plain arithmetic, floor and square root. The angle functions sum power series after shrinking
 * their argument. The noise stems from an integer hash with no stored state, so equal inputs give
 * equal results.
 */
#include "Maths.h"

double Sin(double x) {
    // Brings x within pi of zero, where 14 terms are plenty: 7 becomes about 0.717.
    x -= 2.0 * Pi * std::floor(x / (2.0 * Pi) + 0.5);
    const double x2 = x * x;
    double term = x;
    double sum = x;
    for (int n = 1; n <= 14; ++n) {
        term *= -x2 / ((2.0 * n) * (2.0 * n + 1.0));
        sum += term;
    }
    return sum;
}

double Cos(double x) {
    return Sin(x + Pi / 2.0);
}

double Atan(double x) {
    if (x > 1.0) {
        return Pi / 2.0 - Atan(1.0 / x);
    }
    if (x < -1.0) {
        return -Pi / 2.0 - Atan(1.0 / x);
    }
    for (int i = 0; i < 2; ++i) {
        // Each pass halves the angle, so two take |x| <= 1 below 0.2, where the series converges
        // fast; the final factor 4 undoes them.
        x = x / (1.0 + std::sqrt(1.0 + x * x));
    }
    const double x2 = x * x;
    double power = x;
    double sum = x;
    for (int n = 1; n <= 20; ++n) {
        power *= -x2;
        sum += power / (2.0 * n + 1.0);
    }
    return 4.0 * sum;
}

double Atan2(double y, double x) {
    if (x > 0.0) {
        return Atan(y / x);
    }
    if (x < 0.0) {
        return y >= 0.0 ? Atan(y / x) + Pi : Atan(y / x) - Pi;
    }
    return y > 0.0 ? Pi / 2.0 : (y < 0.0 ? -Pi / 2.0 : 0.0);
}

double SegmentDistance2D(double x, double y, double ax, double ay, double bx, double by) {
    const double dx = bx - ax;
    const double dy = by - ay;
    // Clamping t makes points beyond an end measure to that end; the ends must differ, as their
    // squared distance is the divisor.
    const double t = Clamp01(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy));
    const double px = ax + dx * t - x;
    const double py = ay + dy * t - y;
    return std::sqrt(px * px + py * py);
}

std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h ^ (h >> 13)) * 0xC2B2AE35u;
    h ^= static_cast<std::uint32_t>(y) * 0x27D4EB2Fu;
    h = (h ^ (h >> 15)) * 0x165667B1u;
    return h ^ (h >> 16);
}

double HashUnit(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    // Dividing by 2^32 keeps the result below 1.
    return Hash(x, y, seed) / 4294967296.0;
}

double Noise(double x, double y, std::uint32_t seed) {
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx);
    const auto iy = static_cast<std::int32_t>(fy);
    const double tx = SmoothStep(0.0, 1.0, x - fx);
    const double ty = SmoothStep(0.0, 1.0, y - fy);
    const double a = HashUnit(ix, iy, seed);
    const double b = HashUnit(ix + 1, iy, seed);
    const double c = HashUnit(ix, iy + 1, seed);
    const double d = HashUnit(ix + 1, iy + 1, seed);
    // Blends along x on both lattice rows, then between those along y.
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double Fractal(double x, double y, std::uint32_t seed) {
    double sum = 0.0;
    double weight = 0.5;
    double total = 0.0;
    for (int octave = 0; octave < 4; ++octave) {
        sum += Noise(x, y, seed + octave) * weight;
        total += weight;
        x *= 2.03;
        y *= 2.03;
        weight *= 0.5;
    }
    // The weights sum to 0.9375; dividing by that keeps the result within the range of Noise.
    return sum / total;
}
