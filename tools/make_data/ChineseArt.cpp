// The stand's panel: red lacquer between two gold fret borders, with round lattice
// medallions and cloud scrolls. It wraps round both cones (s round, t along), so it
// repeats seamlessly across and reads the same either way up: the lower cone shows it
// upside down.

#include "Bmp.h"
#include "Pictures.h"

namespace art {

namespace {

const Colour Lacquer = Rgb(150, 22, 16);
const Colour DeepLacquer = Rgb(70, 8, 8);
const Colour Ink = Rgb(26, 8, 6);
const Colour Gold = Rgb(230, 184, 80);

/// The nested squares of a fret cell; (a, b) in [0, 1).
double Fret(double a, double b) {
    const double ring = std::fmax(std::fabs(a - 0.5), std::fabs(b - 0.5));
    double mark = Line(std::fabs(ring - 0.4), 0.045, 0.02);
    mark = std::fmax(mark, Line(std::fabs(ring - 0.18), 0.045, 0.02));
    // The bar joining the squares, so the two read as one turning line.
    if (std::fabs(a - 0.5) < 0.05 && b > 0.5 && b < 0.9) {
        mark = std::fmax(mark, 1.0 - SmoothStep(0.04, 0.06, std::fabs(a - 0.5)));
    }
    return mark;
}

/// Distance to an Archimedean spiral of `turns` round (cx, cy), opening by `pitch` a turn.
double Spiral(double x, double y, double cx, double cy, double pitch, double turns) {
    const double dx = x - cx;
    const double dy = y - cy;
    const double r = std::sqrt(dx * dx + dy * dy);
    if (r > pitch * turns + pitch * 0.5) {
        return 1.0;
    }
    const double angle = Atan2(dy, dx) / (2.0 * Pi) + 0.5;
    const double n = std::floor(r / pitch - angle + 0.5);
    return std::fabs(r - (n + angle) * pitch);
}

/// A cloud scroll centred at (cx, cy): a large curl between two smaller ones.
double Cloud(double x, double y, double cx, double cy, double& fill) {
    const double lobes[3][3] = {{0.0, 0.0, 0.1}, {-0.13, -0.045, 0.065}, {0.13, -0.045, 0.065}};
    double line = 0.0;
    fill = 0.0;
    for (const auto& lobe : lobes) {
        const double lx = cx + lobe[0];
        const double ly = cy + lobe[1];
        const double r = std::sqrt((x - lx) * (x - lx) + (y - ly) * (y - ly));
        fill = std::fmax(fill, 1.0 - SmoothStep(lobe[2] - 0.005, lobe[2] + 0.005, r));
        line = std::fmax(line, Line(std::fabs(r - lobe[2]), 0.008, 0.004));
        line = std::fmax(line, Line(Spiral(x, y, lx, ly, lobe[2] / 2.6, 2.2), 0.007, 0.004) *
                                   (r < lobe[2] ? 1.0 : 0.0));
    }
    // The cloud's tail, trailing off under it.
    const double tail = std::fabs(y - (cy - 0.1 + 0.04 * Cos((x - cx) * 18.0)));
    if (std::fabs(x - cx) < 0.2) {
        line = std::fmax(line, Line(tail, 0.008, 0.004) * (1.0 - SmoothStep(0.15, 0.2, std::fabs(x - cx))));
    }
    return line;
}

Colour Field(double x, double y) {
    // One medallion and one cloud per unit of x; the picture holds four.
    const double local = x - std::floor(x);
    Colour c = Mix(DeepLacquer, Lacquer, 0.55 + 0.45 * SmoothStep(0.2, 0.5, 0.5 - std::fabs(y - 0.5)));
    c = c * (0.93 + 0.1 * Fractal(x * 6.0, y * 6.0, 51));
    const double mx = local - 0.5;
    const double my = y - 0.5;
    const double r = std::sqrt(mx * mx + my * my);
    if (r < 0.255) {
        Colour m = DeepLacquer;
        const double lattice =
            std::fmax(Line(std::fabs((mx + my) * 12.0 - std::floor((mx + my) * 12.0) - 0.5), 0.1, 0.05),
                      Line(std::fabs((mx - my) * 12.0 - std::floor((mx - my) * 12.0) - 0.5), 0.1, 0.05));
        m = Mix(m, Gold * 0.9, lattice * (1.0 - SmoothStep(0.17, 0.18, r)) * SmoothStep(0.09, 0.1, r));
        m = Mix(m, Gold, Line(std::fabs(r - 0.095), 0.012, 0.004) + Line(std::fabs(r - 0.185), 0.012, 0.004));
        m = Mix(m, Gold, 1.0 - SmoothStep(0.04, 0.05, r));
        m = Mix(m, Gold, SmoothStep(0.215, 0.225, r));
        return Mix(c, m, 1.0 - SmoothStep(0.245, 0.255, r));
    }
    // Clouds between the medallions, one above and one below the middle (upside down,
    // they swap places).
    const double cx = local < 0.5 ? local + 1.0 : local;
    for (double cy : {0.62, 0.38}) {
        double fill = 0.0;
        const double flip = cy < 0.5 ? -1.0 : 1.0;
        const double line = Cloud(cx, 0.5 + (y - 0.5) * flip, 1.0, 0.62, fill);
        c = Mix(c, Lacquer * 1.15, fill * 0.6);
        c = Mix(c, Gold, line);
    }
    // Small gold sparks scattered in the field.
    const double sx = local * 8.0 - std::floor(local * 8.0) - 0.5;
    const double sy = y * 8.0 - std::floor(y * 8.0) - 0.5;
    if (HashUnit(static_cast<std::int32_t>(std::floor(x * 8.0)) & 31,
                 static_cast<std::int32_t>(std::floor(y * 8.0)), 61) > 0.6) {
        c = Mix(c, Gold, 1.0 - SmoothStep(0.05, 0.08, std::fabs(sx) + std::fabs(sy)));
    }
    return c;
}

Colour Shade(double u, double v) {
    // Square units: the picture is four units across and one up.
    const double x = u * 4.0;
    const double fromEdge = std::fmin(v, 1.0 - v);
    if (fromEdge < 0.17) {
        const double cell = 0.11;
        const double a = (x / cell) - std::floor(x / cell);
        const double b = (fromEdge - 0.035) / cell;
        Colour c = Ink;
        if (b > 0.0 && b < 1.0) {
            c = Mix(c, Gold * 0.95, Fret(a, v < 0.5 ? b : 1.0 - b));
        }
        c = Mix(c, Gold, Line(std::fabs(fromEdge - 0.015), 0.007, 0.004));
        return Mix(c, Gold, Line(std::fabs(fromEdge - 0.158), 0.009, 0.004));
    }
    return Field(x, v);
}

/// Inks, lacquer reds, golds, and a few browns where gold meets red.
const std::vector<Colour> Colours = Palette({{Rgb(10, 2, 2), Rgb(70, 20, 14), 40},
                                             {Rgb(60, 6, 6), Rgb(200, 40, 30), 96},
                                             {Rgb(80, 50, 16), Rgb(255, 220, 130), 104},
                                             {Rgb(110, 40, 20), Rgb(190, 120, 60), 16}});

} // namespace

std::vector<std::uint8_t> Bmp() {
    // It wraps a cone four times as round as high.
    return Bmp8(Drawn(512, 128, 4, Shade), Colours);
}

} // namespace art
