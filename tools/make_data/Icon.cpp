// The desktop icon: the puck on the ice of the centre face-off, inside a rounded tile
// edged with the board's rail. u runs right and v up, both over the whole icon; outside
// the tile the icon is transparent.

#include "Pictures.h"

#include "stb_image_write.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace icon {

namespace {

constexpr double TileCorner = 0.2;
constexpr double TileMargin = 0.02;
constexpr double RailWidth = 0.06;
constexpr double PuckRadius = 0.28;
/// Board units across the whole icon: the centre circle (radius 1.6) then rings the puck
/// at 0.37 of the icon from its middle, and the blue lines (|x| = 2) just show at the sides.
constexpr double IceAcross = 4.3;

/// Signed distance from (u, v) to the tile's edge, below zero inside: a rounded square.
double TileDistance(double u, double v) {
    const double half = 0.5 - TileMargin - TileCorner;
    const double dx = std::fmax(std::fabs(u - 0.5) - half, 0.0);
    const double dy = std::fmax(std::fabs(v - 0.5) - half, 0.0);
    const double corner = std::sqrt(dx * dx + dy * dy) - TileCorner;
    return dx > 0.0 || dy > 0.0 ? corner
                                : std::fmax(std::fabs(u - 0.5), std::fabs(v - 0.5)) - (0.5 - TileMargin);
}

double Coverage(double u, double v) {
    return TileDistance(u, v) <= 0.0 ? 1.0 : 0.0;
}

/// The icon's colour at (u, v) multiplied by its coverage, so that averaging samples
/// and dividing by the averaged coverage gives the colour of the covered part.
Colour ShadeCovered(double u, double v) {
    const double inside = -TileDistance(u, v);
    if (inside < 0.0) {
        return Colour{};
    }
    if (inside < RailWidth) {
        return board::Cap(inside / RailWidth);
    }
    Colour c = board::IceAt((u - 0.5) * IceAcross, (v - 0.5) * IceAcross);
    // The rail's shade along the ice's edge, as the walls cast it on the board.
    c = c * (1.0 - 0.2 * (1.0 - SmoothStep(RailWidth, RailWidth + 0.05, inside)));
    // A soft shadow down and to the right, as if lit from the upper left.
    const double sx = u - 0.5 - 0.025;
    const double sy = v - 0.5 + 0.035;
    c = c *
        (1.0 - 0.45 * (1.0 - SmoothStep(PuckRadius - 0.02, PuckRadius + 0.05, std::sqrt(sx * sx + sy * sy))));
    const double px = u - 0.5;
    const double py = v - 0.5;
    if (px * px + py * py <= PuckRadius * PuckRadius) {
        return puck::Shade(0.5 + px / (2.0 * PuckRadius), 0.5 + py / (2.0 * PuckRadius));
    }
    return c;
}

/// The icon as 8-bit RGBA, top row first, as PNG stores it.
std::vector<std::uint8_t> Rgba(int size) {
    const int samples = 4;
    const Picture colour = Drawn(size, size, samples, ShadeCovered);
    const Picture coverage = Drawn(size, size, samples, [](double u, double v) {
        const double a = Coverage(u, v);
        return Colour{a, a, a};
    });
    std::vector<std::uint8_t> out;
    out.reserve(std::size_t(size) * size * 4);
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            const double alpha = coverage.At(x, y).r;
            const Colour c = alpha > 0.0 ? colour.At(x, y) * (1.0 / alpha) : Colour{};
            out.push_back(ToByte(c.r));
            out.push_back(ToByte(c.g));
            out.push_back(ToByte(c.b));
            out.push_back(ToByte(alpha));
        }
    }
    return out;
}

} // namespace

bool Write(const std::string& folder, int size) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "make_data: cannot make %s: %s\n", folder.c_str(), error.message().c_str());
        return false;
    }
    const std::string path = folder + "/rinkvane.png";
    const std::vector<std::uint8_t> pixels = Rgba(size);
    if (stbi_write_png(path.c_str(), size, size, 4, pixels.data(), size * 4) == 0) {
        std::fprintf(stderr, "make_data: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace icon
