#pragma once

#include <cstddef>
#include <vector>

/// The bytes of a picture file.
using BmpBytes = std::vector<unsigned char>;

struct Rgb {
    unsigned char r, g, b;
};

/// The colour of the made 24-bit pictures at column x, row y counted from the bottom:
/// every pixel differs, so a pixel read from the wrong place shows.
inline Rgb BmpColour(int x, int y) {
    return {static_cast<unsigned char>(10 + 40 * x), static_cast<unsigned char>(20 + 50 * y),
            static_cast<unsigned char>(3 + 7 * (x + y))};
}

/// Which palette entry the made 8-bit pictures use at (x, y from the bottom).
inline int BmpPaletteIndex(int x, int y, int entries) {
    return (x + 2 * y) % entries;
}

/// Little-endian fields, as a BMP header stores them.
inline void PutLe16(BmpBytes& b, std::size_t at, unsigned v) {
    b[at] = v & 0xff;
    b[at + 1] = (v >> 8) & 0xff;
}
inline void PutLe32(BmpBytes& b, std::size_t at, unsigned long v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = (v >> (8 * i)) & 0xff;
}

/// A Windows BMP with the usual 40-byte info header. 24 bits: BmpColour; 8 bits:
/// BmpPaletteIndex into `palette`. Rows are padded to 4 bytes and stored bottom row
/// first, or top row first (negative height) when `topDown`.
inline BmpBytes MakeBmp(int width, int height, int bits, bool topDown, const std::vector<Rgb>& palette = {}) {
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
    const std::size_t paletteBytes = bits == 8 ? 4 * palette.size() : 0;
    const std::size_t offset = 14 + 40 + paletteBytes;
    BmpBytes b(offset + rowBytes * height, 0);
    b[0] = 'B';
    b[1] = 'M';
    PutLe32(b, 2, b.size());
    PutLe32(b, 10, offset);
    PutLe32(b, 14, 40);
    PutLe32(b, 18, width);
    PutLe32(b, 22, topDown ? static_cast<unsigned long>(-height) : height);
    PutLe16(b, 26, 1);
    PutLe16(b, 28, bits);
    PutLe32(b, 46, bits == 8 ? palette.size() : 0);
    for (std::size_t i = 0; i < palette.size() && bits == 8; ++i) {
        b[54 + 4 * i] = palette[i].b;
        b[54 + 4 * i + 1] = palette[i].g;
        b[54 + 4 * i + 2] = palette[i].r;
    }
    for (int stored = 0; stored < height; ++stored) {
        const int y = topDown ? height - 1 - stored : stored;
        unsigned char* row = &b[offset + rowBytes * stored];
        for (int x = 0; x < width; ++x) {
            if (bits == 24) {
                const Rgb c = BmpColour(x, y);
                row[3 * x] = c.b;
                row[3 * x + 1] = c.g;
                row[3 * x + 2] = c.r;
            } else {
                row[x] = static_cast<unsigned char>(BmpPaletteIndex(x, y, static_cast<int>(palette.size())));
            }
        }
    }
    return b;
}
