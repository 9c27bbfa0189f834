#pragma once

// Colours, and pictures drawn by averaging a shading function over each pixel.

#include "Maths.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

struct Colour {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
};

inline Colour operator+(Colour a, Colour b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Colour operator*(Colour a, double k) {
    return {a.r * k, a.g * k, a.b * k};
}
inline Colour operator*(Colour a, Colour b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b};
}
inline Colour Mix(Colour a, Colour b, double t) {
    return a * (1.0 - t) + b * t;
}

/// Rolls highlights off smoothly instead of clipping them: channels above 0.8 approach 1.
Colour RollOff(Colour c);

/// A colour given as 0-255 components, as a designer would pick it.
inline Colour Rgb(int r, int g, int b) {
    return {r / 255.0, g / 255.0, b / 255.0};
}

inline std::uint8_t ToByte(double channel) {
    return static_cast<std::uint8_t>(std::floor(Clamp01(channel) * 255.0 + 0.5));
}

/// Pixels bottom row first, as a bottom-up BMP stores them and as OpenGL's t runs.
class Picture {
public:
    Picture(int width, int height)
        : m_width(width), m_height(height), m_pixels(std::size_t(width) * height) {}

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const Colour& At(int x, int y) const { return m_pixels[std::size_t(y) * m_width + x]; }

    /// Fills every pixel with the mean of samples x samples evaluations of shade(u, v),
    /// u from 0 at the left edge to 1 at the right, v from 0 at the bottom to 1 at the top.
    template <class Shader> void Render(int samples, Shader shade) {
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                Colour sum;
                for (int sy = 0; sy < samples; ++sy) {
                    for (int sx = 0; sx < samples; ++sx) {
                        const double u = (x + (sx + 0.5) / samples) / m_width;
                        const double v = (y + (sy + 0.5) / samples) / m_height;
                        sum = sum + shade(u, v);
                    }
                }
                m_pixels[std::size_t(y) * m_width + x] = sum * (1.0 / (samples * samples));
            }
        }
    }

private:
    int m_width;
    int m_height;
    std::vector<Colour> m_pixels;
};

template <class Shader> Picture Drawn(int width, int height, int samples, Shader shade) {
    Picture picture(width, height);
    picture.Render(samples, shade);
    return picture;
}

/// `count` colours evenly spaced from `from` to `to`.
struct Ramp {
    Colour from;
    Colour to;
    int count;
};

/// A palette of up to 256 colours made of ramps.
std::vector<Colour> Palette(std::initializer_list<Ramp> ramps);
