// The puck: black rubber with a gold rim and a four-vaned emblem. The cap shows the
// inscribed disc; the side shows the whole picture wrapped round, so the corners carry
// a knurled edge.

#include "Bmp.h"
#include "Pictures.h"

namespace puck {

namespace {

const Colour Rubber = Rgb(22, 22, 26);
const Colour Gold = Rgb(222, 174, 66);
const Colour Ember = Rgb(214, 74, 28);

/// Greys for the rubber, golds and embers for the emblem.
const std::vector<Colour> Colours = Palette({{Rgb(0, 0, 0), Rgb(120, 120, 130), 96},
                                             {Rgb(60, 40, 10), Rgb(255, 226, 150), 96},
                                             {Rgb(70, 14, 6), Rgb(250, 110, 40), 64}});

} // namespace

Colour Shade(double u, double v) {
    const double x = u * 2.0 - 1.0;
    const double y = v * 2.0 - 1.0;
    const double r = std::sqrt(x * x + y * y);
    const double grain = 0.9 + 0.2 * Noise(u * 90.0, v * 90.0, 41);
    if (r > 1.0) {
        const double knurl = 0.5 + 0.5 * Cos(u * 2.0 * Pi * 48.0);
        return Rubber * (grain * (0.8 + 0.7 * knurl));
    }
    Colour c = Rubber * grain;
    c = Mix(c, Gold, Line(std::fabs(r - 0.895), 0.035, 0.01));
    const double angle = Atan2(y, x);
    // Sixteen studs round the rim.
    const double stud = angle / (2.0 * Pi) * 16.0;
    const double studAngle = (std::floor(stud) + 0.5) * 2.0 * Pi / 16.0;
    const double sx = x - 0.78 * Cos(studAngle);
    const double sy = y - 0.78 * Sin(studAngle);
    c = Mix(c, Gold * 0.85, Line(std::sqrt(sx * sx + sy * sy), 0.035, 0.01));
    // Four vanes sweeping round a hub, alternately gold and ember.
    if (r > 0.1 && r < 0.66) {
        const double swept = angle - r * 2.2;
        const double turn = swept / (Pi / 2.0) - std::floor(swept / (Pi / 2.0));
        const int vane = static_cast<int>(std::floor(swept / (Pi / 2.0))) & 1;
        const double width = 0.42 * (1.0 - (r - 0.1) / 0.56 * 0.55);
        const double inside = Line(std::fabs(turn - 0.5) * 2.0, width, 0.03 / (r + 0.2));
        const double rimFade = 1.0 - SmoothStep(0.62, 0.66, r);
        c = Mix(c, (vane ? Ember : Gold) * (0.8 + 0.3 * (1.0 - r)), inside * rimFade);
    }
    c = Mix(c, Gold, 1.0 - SmoothStep(0.11, 0.13, r));
    return Mix(c, Rubber, 1.0 - SmoothStep(0.035, 0.05, r));
}

std::vector<std::uint8_t> Bmp() {
    return Bmp8(Drawn(256, 256, 4, Shade), Colours);
}

} // namespace puck
