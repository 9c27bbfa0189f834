// The board: the strip's texture runs t (v here) along the pairs, from the +z side's
// outer face over the +z wall, across the ice and over the -z wall, with s (u) across
// each pair from the low-x end to the high-x end. So every marking is placed by working
// out where on the board each pixel lands, band by band.

#include "BoardShape.h"
#include "Bmp.h"
#include "Lettering.h"
#include "Pictures.h"

namespace board {

namespace {

// t of each pair, as the board's texture table gives it.
constexpr double PairT[8] = {0.0, 0.08, 0.16, 0.24, 0.72, 0.8, 0.88, 1.0};

const Colour Ice = Rgb(232, 240, 250);
const Colour MarkRed = Rgb(200, 28, 36);
const Colour MarkBlue = Rgb(28, 70, 180);
const Colour CreaseBlue = Rgb(150, 196, 240);
const Colour Boards = Rgb(246, 246, 240);
const Colour KickPlate = Rgb(236, 188, 40);
const Colour Rail = Rgb(186, 24, 30);
const Colour Navy = Rgb(20, 32, 78);
const Colour Gold = Rgb(226, 180, 70);

/// A faint pattern of skate-like scratches: a few straight strokes per unit cell.
double Scratches(double x, double z) {
    double mark = 0.0;
    const double cx = std::floor(x);
    const double cz = std::floor(z);
    for (int dz = -1; dz <= 1; ++dz) {
        for (int dx = -1; dx <= 1; ++dx) {
            const auto ix = static_cast<std::int32_t>(cx) + dx;
            const auto iz = static_cast<std::int32_t>(cz) + dz;
            const double ax = ix + HashUnit(ix, iz, 21);
            const double az = iz + HashUnit(ix, iz, 22);
            const double angle = HashUnit(ix, iz, 23) * Pi;
            const double length = 0.4 + 0.8 * HashUnit(ix, iz, 24);
            const double bx = ax + Cos(angle) * length;
            const double bz = az + Sin(angle) * length;
            const double d = SegmentDistance2D(x, z, ax, az, bx, bz);
            mark = std::fmax(mark, Line(d, 0.008, 0.006) * (0.3 + 0.7 * HashUnit(ix, iz, 25)));
        }
    }
    return mark;
}

/// A wall's inner face: white boards with seams and a yellow kick plate at the foot.
/// `down` runs from 0 at the top edge to 1 at the ice.
Colour InnerFace(double x, double down) {
    if (down > 0.78) {
        return KickPlate * (0.95 - 0.15 * SmoothStep(0.9, 1.0, down));
    }
    const double seam = Line(std::fabs(x / 1.375 - std::floor(x / 1.375 + 0.5)) * 1.375, 0.012, 0.006);
    Colour c = Boards * (1.0 - 0.25 * seam);
    return Mix(c, MarkBlue, Line(std::fabs(down - 0.08), 0.03, 0.008));
}

/// A wall's outer face with the game's name; `up` runs from 0 at the foot to 1 at the
/// top, and x as a viewer standing outside that wall sees it, left to right.
Colour OuterFace(double x, double up) {
    Colour c = Navy * (0.8 + 0.2 * up);
    c = Mix(c, Gold, Line(std::fabs(up - 0.14), 0.018, 0.008) + Line(std::fabs(up - 0.86), 0.018, 0.008));
    const char* name = "RINKVANE";
    const double cell = 0.62 / 7.0 * 1.5; // letters 0.62 of the face high; the face is 1.5 high
    const double tx = x / cell + TextWidth(name) / 2.0;
    const double ty = (up - 0.19) * 1.5 / cell;
    c = Mix(c, Gold, TextCoverage(name, tx, ty));
    // A diamond each side of the name.
    for (double side : {-1.0, 1.0}) {
        const double dx = std::fabs(x - side * (TextWidth(name) / 2.0 * cell + 0.6));
        const double dy = std::fabs(up - 0.5) * 1.5;
        c = Mix(c, Gold, 1.0 - SmoothStep(0.17, 0.19, dx + dy));
    }
    return c;
}

Colour Shade(double u, double v) {
    const double x = -GoalLineX + 2.0 * GoalLineX * u;
    auto within = [v](int pair) { return (v - PairT[pair]) / (PairT[pair + 1] - PairT[pair]); };
    if (v < PairT[1]) {
        return OuterFace(x, within(0));
    }
    if (v < PairT[2]) {
        return Cap(within(1));
    }
    if (v < PairT[3]) {
        return InnerFace(x, within(2));
    }
    if (v <= PairT[4]) {
        return IceAt(x, IceEdgeZ - 2.0 * IceEdgeZ * within(3));
    }
    if (v <= PairT[5]) {
        return InnerFace(x, 1.0 - within(4));
    }
    if (v <= PairT[6]) {
        return Cap(1.0 - within(5));
    }
    // Seen from beyond the -z wall, left is +x and up is toward pair 6.
    return OuterFace(-x, 1.0 - within(6));
}

} // namespace

Colour IceAt(double x, double z) {
    const double cloud = Fractal(x * 0.8 + 40.0, z * 0.8, 31);
    Colour c = Ice * (0.95 + 0.06 * cloud);
    c = Mix(c, Rgb(255, 255, 255), Scratches(x * 1.3, z * 1.3) * 0.55);
    const double ax = std::fabs(x);
    const double az = std::fabs(z);
    // Goal areas: a crease in front of each goal line, between the flippers' tips.
    const double crease = std::sqrt((ax - GoalLineX) * (ax - GoalLineX) + z * z);
    c = Mix(c, CreaseBlue, (1.0 - SmoothStep(1.97, 2.0, crease)) * 0.85);
    c = Mix(c, MarkRed, Line(std::fabs(crease - 2.0), 0.05, 0.012));
    c = Mix(c, MarkRed, SmoothStep(GoalLineX - 0.2, GoalLineX - 0.18, ax));
    // The reach of each flipper: a dashed quarter arc round its pivot, and a pad under it.
    const double px = ax - FlipperPivot;
    const double pz = az - FlipperPivot;
    const double fromPivot = std::sqrt(px * px + pz * pz);
    const double dash = Cos(Atan2(pz, px) * 28.0);
    if (px <= 0.05 && pz <= 0.05) {
        c = Mix(c, MarkBlue,
                Line(std::fabs(fromPivot - 3.0), 0.025, 0.01) * SmoothStep(-0.2, 0.2, dash) * 0.6);
    }
    c = Mix(c, Rgb(170, 186, 210), 1.0 - SmoothStep(0.66, 0.69, fromPivot));
    c = Mix(c, MarkRed, Line(std::fabs(fromPivot - 0.68), 0.03, 0.01));
    // Blue lines, the centre line and the centre circle with its spot.
    c = Mix(c, MarkBlue, Line(std::fabs(ax - 2.0), 0.08, 0.012));
    c = Mix(c, MarkRed, Line(ax, 0.09, 0.012));
    const double fromCentre = std::sqrt(x * x + z * z);
    c = Mix(c, MarkBlue, Line(std::fabs(fromCentre - 1.6), 0.05, 0.012));
    c = Mix(c, MarkBlue, Line(fromCentre, 0.16, 0.012));
    // The walls' shade on the ice along their feet.
    return c * (1.0 - 0.15 * SmoothStep(WallZ - 0.6, WallZ, az));
}

Colour Cap(double across) {
    const double edge = std::fmin(across, 1.0 - across);
    Colour c = Rail * (0.75 + 0.25 * SmoothStep(0.0, 0.25, edge));
    return Mix(c, Rgb(250, 250, 250), Line(std::fabs(across - 0.5), 0.05, 0.02));
}

std::vector<std::uint8_t> Bmp() {
    // The ice band gets about as many pixels per unit along z as across.
    return Bmp24(Drawn(512, 1024, 3, Shade));
}

} // namespace board
