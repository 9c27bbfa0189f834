// The corridor: one arched opening in a panelled wall, with a vaulted corridor running
// away behind it to a bright window. Panels stand side by side along the room's walls,
// so the left and right edges are half pilasters that join up.

#include "Bmp.h"
#include "Pictures.h"

namespace corridor {

namespace {

// The picture in its own units: X from 0 to 1 across, Y from 0 to 2 up.
constexpr double OpeningHalfWidth = 0.33;
constexpr double OpeningBottom = 0.07;
constexpr double SpringLine = 1.5; ///< where the arch starts
constexpr double CasingWidth = 0.055;
constexpr double PilasterWidth = 0.045;
constexpr double CorniceBottom = 1.94;
constexpr double DadoTop = 0.46;

// The corridor behind, in metres, seen from an eye on the opening's centre line.
constexpr double Metres = 2.2;     ///< metres per picture unit at the opening
constexpr double EyeY = 0.72;      ///< picture height of the vanishing point
constexpr double PlaneDepth = 2.0; ///< the opening's distance from the eye
constexpr double Length = 18.0;    ///< depth of the far wall
constexpr double HalfWidth = OpeningHalfWidth * Metres;
constexpr double FloorY = (OpeningBottom - EyeY) * Metres;
constexpr double VaultY = (SpringLine - EyeY) * Metres; ///< the vault's axis
constexpr double LampSpacing = 3.0;
constexpr double LampRadius = 0.11;
constexpr double LampY = VaultY + HalfWidth - 0.5;

const Colour Sandstone = Rgb(206, 190, 160);
const Colour Plaster = Rgb(224, 208, 170);
const Colour DarkWood = Rgb(92, 52, 28);
const Colour LightWood = Rgb(150, 96, 52);
const Colour Damask = Rgb(36, 84, 72);
const Colour DamaskLight = Rgb(58, 112, 96);
const Colour Carpet = Rgb(120, 16, 22);
const Colour Gold = Rgb(212, 168, 72);
const Colour MarbleLight = Rgb(226, 214, 190);
const Colour MarbleDark = Rgb(140, 86, 56);
const Colour LampGlow = Rgb(255, 236, 190);
const Colour Daylight = Rgb(222, 236, 255);
const Colour Haze = Rgb(40, 30, 24);

/// How much light reaches a point inside the corridor.
Colour Lighting(Point p) {
    Colour light = Rgb(255, 244, 225) * 0.4;
    for (double z = LampSpacing / 2.0; z < Length; z += LampSpacing) {
        const Point d = p - Point{0.0, LampY, z};
        light = light + LampGlow * (0.75 / (1.0 + (d.x * d.x + d.y * d.y + d.z * d.z) * 0.9));
    }
    const double toWindow = Length - p.z;
    return light + Daylight * (0.55 / (1.0 + toWindow * toWindow * 0.06));
}

/// Wood panelling between two heights: raised panels `pitch` apart along `along`.
Colour Panelling(double along, double height, double bottom, double top, double pitch) {
    const double rail = 0.07 * (top - bottom);
    if (height > top - rail) {
        return LightWood * (0.9 + 0.2 * SmoothStep(top - rail, top, height));
    }
    if (height < bottom + rail) {
        return DarkWood * 0.8;
    }
    const double inPanel = along / pitch - std::floor(along / pitch);
    const double frame = std::fmin(inPanel, 1.0 - inPanel) * pitch;
    const double edge = std::fmin(height - bottom - rail, top - rail - height);
    const double border = std::fmin(frame, edge);
    const double grain = 0.9 + 0.1 * Noise(along * 3.0, height * 40.0, 7);
    if (border < 0.06 * pitch) {
        return DarkWood * (0.85 * grain);
    }
    return Mix(DarkWood, LightWood, 0.35) * grain * (border < 0.08 * pitch ? 0.7 : 1.0);
}

Colour FloorSurface(Point p) {
    // The pattern fades with depth so the far end does not shimmer.
    const double detail = 1.0 - SmoothStep(7.0, 16.0, p.z);
    const double ax = std::fabs(p.x);
    if (ax < 0.42) {
        const double border = Line(std::fabs(ax - 0.36), 0.018, 0.006);
        const double diamonds =
            std::fabs(p.x * 6.0) + std::fabs(p.z * 3.0 - std::floor(p.z * 3.0) - 0.5) * 2.0;
        const double motif = Line(std::fabs(diamonds - std::floor(diamonds) - 0.5), 0.08, 0.05) * detail;
        return Mix(Carpet * (1.0 + 0.25 * motif), Gold, border * (0.4 + 0.6 * detail));
    }
    const int tile = static_cast<int>(std::floor(p.z / 0.34)) & 1;
    const Colour marble = tile ? MarbleLight : MarbleDark;
    const double veins = Fractal(p.x * 4.0 + 30.0, p.z * 4.0, 11);
    return Mix(Mix(MarbleLight, MarbleDark, 0.5), marble * (0.9 + 0.2 * veins), detail);
}

/// A door centred at `centre` along the wall, 1 m wide and 2.2 m high.
bool DoorSurface(double along, double height, double centre, Colour& out) {
    const double dx = std::fabs(along - centre);
    const double top = FloorY + 2.2;
    if (dx > 0.58 || height > top + 0.08) {
        return false;
    }
    if (dx > 0.5 || height > top) {
        out = LightWood * 0.95;
        return true;
    }
    const double leafX = dx / 0.5;
    const double leafY = (height - FloorY) / 2.2;
    const bool panel =
        leafX > 0.18 && leafX < 0.82 && ((leafY > 0.08 && leafY < 0.45) || (leafY > 0.55 && leafY < 0.92));
    out = DarkWood * (panel ? 1.15 : 0.8);
    const double knob =
        std::sqrt((dx - 0.4) * (dx - 0.4) + (height - FloorY - 1.0) * (height - FloorY - 1.0));
    out = Mix(out, Gold, Line(knob, 0.03, 0.01));
    return true;
}

Colour WallSurface(Point p) {
    const double side = p.x < 0.0 ? 0.0 : 1.5; // doors alternate between the walls
    Colour door;
    for (double centre = 3.0 + side; centre < Length - 1.0; centre += 3.0) {
        if (DoorSurface(p.z, p.y, centre, door)) {
            return door;
        }
    }
    if (p.y < FloorY + 1.0) {
        return Panelling(p.z, p.y, FloorY, FloorY + 1.0, 0.75);
    }
    const double cornice = SmoothStep(VaultY - 0.12, VaultY - 0.1, p.y);
    const double plaster = 0.92 + 0.08 * Fractal(p.z * 2.0, p.y * 2.0, 5);
    return Mix(Plaster * plaster, Sandstone * 0.85, cornice);
}

Colour VaultSurface(Point p) {
    const double rib = p.z / LampSpacing - std::floor(p.z / LampSpacing);
    const double ribLine = Line(std::fabs(rib - 0.5) * LampSpacing, 0.09, 0.01);
    const double plaster = 0.94 + 0.06 * Fractal(p.z * 2.0, p.x * 4.0, 9);
    return Mix(Plaster * plaster, Sandstone * 0.8, ribLine * (1.0 - SmoothStep(9.0, 17.0, p.z)));
}

/// The far wall and its tall arched window full of daylight.
Colour EndSurface(Point p, bool& lit) {
    const double windowHalf = 0.4;
    const double windowSpring = VaultY - 0.1;
    const double ax = std::fabs(p.x);
    double outside = ax - windowHalf;
    if (p.y > windowSpring) {
        outside = std::sqrt(ax * ax + (p.y - windowSpring) * (p.y - windowSpring)) - windowHalf;
    }
    outside = std::fmax(outside, FloorY + 0.5 - p.y);
    if (outside < 0.0) {
        lit = true;
        const double bars =
            std::fmax(Line(ax, 0.025, 0.01), Line(std::fabs(p.y - (FloorY + 1.8)), 0.025, 0.01));
        const Colour sky = Mix(Daylight, Rgb(255, 255, 255), SmoothStep(FloorY, VaultY + 0.4, p.y));
        return Mix(sky, DarkWood, bars * 0.8);
    }
    lit = false;
    return Mix(Sandstone, Plaster, SmoothStep(0.0, 0.08, outside));
}

/// What an eye at the origin sees along (dx, dy, 1).
Colour CorridorView(double dx, double dy) {
    const Point ray = {dx, dy, 1.0};
    double nearest = Length;
    int surface = 3; // 0 floor, 1 wall, 2 vault, 3 far wall
    if (dy < 0.0 && FloorY / dy < nearest) {
        nearest = FloorY / dy;
        surface = 0;
    }
    if (dx != 0.0) {
        const double s = HalfWidth / std::fabs(dx);
        if (s < nearest && dy * s <= VaultY) {
            nearest = s;
            surface = 1;
        }
    }
    // The vault: x^2 + (y - VaultY)^2 = HalfWidth^2 above the spring line.
    const double a = dx * dx + dy * dy;
    const double b = -2.0 * dy * VaultY;
    const double c = VaultY * VaultY - HalfWidth * HalfWidth;
    const double disc = b * b - 4.0 * a * c;
    if (disc >= 0.0) {
        const double s = (-b + std::sqrt(disc)) / (2.0 * a);
        if (s > 0.0 && s < nearest && dy * s >= VaultY) {
            nearest = s;
            surface = 2;
        }
    }
    const Point p = ray * nearest;
    bool lit = false;
    Colour base;
    double occlusion = 1.0;
    switch (surface) {
    case 0:
        base = FloorSurface(p);
        occlusion = 0.6 + 0.4 * SmoothStep(0.0, 0.3, HalfWidth - std::fabs(p.x));
        break;
    case 1:
        base = WallSurface(p);
        occlusion = 0.6 + 0.4 * SmoothStep(0.0, 0.3, p.y - FloorY);
        break;
    case 2:
        base = VaultSurface(p);
        break;
    default:
        base = EndSurface(p, lit);
        break;
    }
    Colour colour = lit ? base : base * Lighting(p) * occlusion;
    const double haze = 1.0 - 1.0 / (1.0 + (p.z / 20.0) * (p.z / 20.0));
    colour = Mix(colour, Haze, lit ? haze * 0.3 : haze);
    // The hanging lamps: glowing globes under the vault's crown, in front of the surface.
    for (double z = LampSpacing / 2.0; z < p.z; z += LampSpacing) {
        const double along = (LampY * dy + z) / (a + 1.0);
        const Point miss = ray * along - Point{0.0, LampY, z};
        const double d = std::sqrt(miss.x * miss.x + miss.y * miss.y + miss.z * miss.z);
        colour = Mix(colour, LampGlow * 1.2, Line(d, LampRadius, LampRadius * 0.3));
        colour = colour + LampGlow * (0.25 / (1.0 + d * d * 400.0));
    }
    return colour;
}

/// Outward distance from the opening's outline (negative inside), and the outline's
/// outward direction there.
double OpeningDistance(double x, double y, double& nx, double& ny) {
    const double dx = x - 0.5;
    double d;
    if (y > SpringLine) {
        const double r = std::sqrt(dx * dx + (y - SpringLine) * (y - SpringLine));
        d = r - OpeningHalfWidth;
        nx = r > 0.0 ? dx / r : 0.0;
        ny = r > 0.0 ? (y - SpringLine) / r : 1.0;
    } else {
        d = std::fabs(dx) - OpeningHalfWidth;
        nx = dx < 0.0 ? -1.0 : 1.0;
        ny = 0.0;
    }
    if (OpeningBottom - y > d) {
        d = OpeningBottom - y;
        nx = 0.0;
        ny = -1.0;
    }
    return d;
}

/// The moulded stone casing round the opening; `p` runs from 0 at the opening to 1 at
/// the wall. Light falls from the upper left.
Colour Casing(double p, double nx, double ny) {
    const double facing = -0.6 * nx + 0.8 * ny; // how much the outline faces the light
    double slope = 0.0;
    double shade = 1.0;
    if (p < 0.12) {
        shade = 0.62;
    } else if (p < 0.58) {
        slope = 1.0 - 2.0 * (p - 0.12) / 0.46;
    } else if (p < 0.7) {
        shade = 0.7;
    } else {
        slope = -0.2;
    }
    return Sandstone * (shade * (0.9 + 0.3 * slope * facing));
}

Colour Pilaster(double across, double y) {
    // `across` runs from 0 at the pilaster's centre line to 1 at its edge.
    if (y < 0.1 || y > CorniceBottom - 0.06) {
        return Sandstone * (0.85 + 0.15 * (1.0 - across));
    }
    const double flute = Cos(across * Pi * 2.5);
    return Sandstone * (0.82 + 0.14 * flute) * (across > 0.92 ? 0.75 : 1.0);
}

Colour Cornice(double y) {
    const double band = (y - CorniceBottom) / (2.0 - CorniceBottom);
    const double steps[] = {0.92, 0.7, 1.0, 0.8, 1.05, 0.75};
    return Sandstone * steps[static_cast<int>(Clamp(band * 6.0, 0.0, 5.0))];
}

Colour WallOutside(double x, double y) {
    if (y < 0.05) {
        return DarkWood * 0.75;
    }
    if (y < DadoTop) {
        return Panelling(x, y, 0.05, DadoTop, 0.29);
    }
    const double cx = x / 0.1 - std::floor(x / 0.1) - 0.5;
    const double cy = y / 0.14 - std::floor(y / 0.14) - 0.5;
    const double motif = 0.5 + 0.5 * Cos(2.0 * Pi * (cx + cy)) * Cos(2.0 * Pi * (cx - cy));
    const double flower = Line(std::sqrt(cx * cx + cy * cy * 0.7), 0.12, 0.04);
    return Mix(Damask, DamaskLight, SmoothStep(0.55, 0.95, motif) * 0.8 + flower * 0.2);
}

Colour Shade(double x, double y) {
    const double fromEdge = std::fmin(x, 1.0 - x);
    if (y > CorniceBottom) {
        return Cornice(y);
    }
    if (fromEdge < PilasterWidth) {
        return Pilaster(1.0 - fromEdge / PilasterWidth, y);
    }
    double nx;
    double ny;
    const double d = OpeningDistance(x, y, nx, ny);
    if (d < 0.0) {
        return RollOff(CorridorView((x - 0.5) * Metres / PlaneDepth, (y - EyeY) * Metres / PlaneDepth));
    }
    // The keystone at the top of the arch.
    const double keyHalf = 0.03 + (y - SpringLine - OpeningHalfWidth) * 0.35;
    if (y > SpringLine + OpeningHalfWidth - 0.01 && y < SpringLine + OpeningHalfWidth + CasingWidth + 0.03 &&
        std::fabs(x - 0.5) < keyHalf) {
        return Sandstone * (std::fabs(x - 0.5) > keyHalf - 0.006 ? 0.7 : 1.05);
    }
    if (d < CasingWidth) {
        return Casing(d / CasingWidth, nx, ny);
    }
    return WallOutside(x, y);
}

/// Stored mirrored: the room's quads show their picture mirrored (see AddQuad in Geometry.cpp).
Colour ShadeMirrored(double u, double v) {
    return Shade(1.0 - u, v * 2.0);
}

} // namespace

std::vector<std::uint8_t> Bmp() {
    // It fills one 16 x 32 wall panel of the room.
    return Bmp24(Drawn(256, 512, 3, ShadeMirrored));
}

} // namespace corridor
