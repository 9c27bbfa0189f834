/*
 * Turns a Picture into the bytes of a BMP file, either 24-bit or 8-bit with a palette. Both
 * writers start from BmpHeaders, which computes all sizes before any pixel exists, then append
 * pixels row by row and close each row with PadRow. The header's row size and PadRow's padding
 * must therefore agree.
 */
#include "Bmp.h"

#include "LittleEndian.h"

namespace {

/// The two headers of an uncompressed bottom-up Windows BMP.
std::vector<std::uint8_t> BmpHeaders(int width, int height, int bitsPerPixel, std::uint32_t paletteSize) {
    // Rounds a row up to a multiple of 4 bytes: 3 pixels at 24 bits take 9 bytes, stored as 12.
    const std::uint32_t rowBytes = ((std::uint32_t(width) * bitsPerPixel / 8) + 3u) & ~3u;
    // Pixels follow both headers and 4 bytes per palette entry: 54 without a palette, 1078 with
    // 256 colours.
    const std::uint32_t offset = 14 + 40 + paletteSize * 4;
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + rowBytes * height);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, width);
    Put32(out, height);
    Put16(out, 1);
    Put16(out, bitsPerPixel);
    Put32(out, 0);
    Put32(out, rowBytes * height);
    Put32(out, 2835); // 72 dots per inch
    Put32(out, 2835);
    Put32(out, paletteSize);
    Put32(out, 0);
    return out;
}

// Counts from the row's start because the 54 header bytes are not themselves a multiple of 4.
void PadRow(std::vector<std::uint8_t>& out, std::size_t rowStart) {
    while ((out.size() - rowStart) % 4 != 0) {
        out.push_back(0);
    }
}

} // namespace

std::vector<std::uint8_t> Bmp24(const Picture& picture) {
    std::vector<std::uint8_t> out = BmpHeaders(picture.Width(), picture.Height(), 24, 0);
    // The positive height in the header means bottom-up, so row 0 becomes the lowest line.
    for (int y = 0; y < picture.Height(); ++y) {
        const std::size_t rowStart = out.size();
        for (int x = 0; x < picture.Width(); ++x) {
            const Colour& c = picture.At(x, y);
            out.push_back(ToByte(c.b));
            out.push_back(ToByte(c.g));
            out.push_back(ToByte(c.r));
        }
        PadRow(out, rowStart);
    }
    return out;
}

// The palette may hold at most 256 colours, since each index is stored in one byte.
std::vector<std::uint8_t> Bmp8(const Picture& picture, const std::vector<Colour>& palette) {
    std::vector<std::uint8_t> out =
        BmpHeaders(picture.Width(), picture.Height(), 8, static_cast<std::uint32_t>(palette.size()));
    std::vector<int> entries;
    for (const Colour& c : palette) {
        out.push_back(ToByte(c.b));
        out.push_back(ToByte(c.g));
        out.push_back(ToByte(c.r));
        out.push_back(0);
        entries.push_back(ToByte(c.r));
        entries.push_back(ToByte(c.g));
        entries.push_back(ToByte(c.b));
    }
    for (int y = 0; y < picture.Height(); ++y) {
        const std::size_t rowStart = out.size();
        for (int x = 0; x < picture.Width(); ++x) {
            const Colour& c = picture.At(x, y);
            const int r = ToByte(c.r);
            const int g = ToByte(c.g);
            const int b = ToByte(c.b);
            int best = 0;
            // Above the largest possible distance, 10 * 255 * 255 = 650250, so the first entry
            // always replaces it.
            int bestDistance = 1 << 30;
            for (std::size_t i = 0; i < palette.size(); ++i) {
                const int dr = r - entries[i * 3];
                const int dg = g - entries[i * 3 + 1];
                const int db = b - entries[i * 3 + 2];
                // Weighted as the eye weighs the channels, so ramps keep their shading.
                const int distance = 3 * dr * dr + 6 * dg * dg + db * db;
                // On a tie the earlier entry stays.
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = static_cast<int>(i);
                }
            }
            out.push_back(static_cast<std::uint8_t>(best));
        }
        PadRow(out, rowStart);
    }
    return out;
}
