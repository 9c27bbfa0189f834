#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "stb_image.h"
#include "stb_image_write.h"

/// A PNG read back into rows, top row first, as a player sees the window: its colour in
/// `rgb`, and in `alpha` its transparency (255 throughout for a picture without one).
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    std::vector<unsigned char> alpha;

    bool Load(const std::string& path) {
        int components = 0;
        stbi_set_flip_vertically_on_load(0);
        unsigned char* data = stbi_load(path.c_str(), &width, &height, &components, 4);
        if (!data)
            return false;
        const std::size_t pixels = static_cast<std::size_t>(width) * height;
        rgb.resize(pixels * 3);
        alpha.resize(pixels);
        for (std::size_t i = 0; i < pixels; ++i) {
            std::copy(data + i * 4, data + i * 4 + 3, &rgb[i * 3]);
            alpha[i] = data[i * 4 + 3];
        }
        stbi_image_free(data);
        return true;
    }
    const unsigned char* At(int x, int y) const {
        return &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    }
    int Alpha(int x, int y) const { return alpha[static_cast<std::size_t>(y) * width + x]; }
    /// Pixels inside [x0, x1) x [y0, y1) whose colour is within `tolerance` of (r, g, b) in every channel.
    int Count(int x0, int y0, int x1, int y1, int r, int g, int b, int tolerance) const {
        return CountWhere(x0, y0, x1, y1, [&](const unsigned char* p) {
            return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
                   std::abs(p[2] - b) <= tolerance;
        });
    }
    /// Pixels in the rectangle with some channel at `threshold` or above.
    int Bright(int x0, int y0, int x1, int y1, int threshold = 200) const {
        return CountWhere(x0, y0, x1, y1, [&](const unsigned char* p) {
            return std::max({p[0], p[1], p[2]}) >= threshold;
        });
    }
    /// Pixels in the rectangle that are not black.
    int Lit(int x0, int y0, int x1, int y1, int threshold = 24) const {
        return Bright(x0, y0, x1, y1, threshold + 1);
    }
    /// Writes the colour as PNG; false when the file cannot be written.
    bool Save(const std::string& path) const {
        return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
    }

private:
    template <typename Test> int CountWhere(int x0, int y0, int x1, int y1, Test test) const {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (test(At(x, y)))
                    ++count;
        return count;
    }
};
