#include "Image.h"

#include "FileAccess.h"
#include "Report.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Third-party code: its warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#include "stb_image.h"
#pragma GCC diagnostic pop

namespace {

/// Sides beyond this are taken as a corrupt header rather than a picture: no
/// OpenGL texture can be that large anyway.
constexpr int kMaxSide = 16384;

/// The BMP file header is 14 bytes; the info header that follows starts with its size.
constexpr unsigned long kFileHeaderSize = 14;

unsigned ReadU16(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}
unsigned long ReadU32(const unsigned char* p) {
    return static_cast<unsigned long>(p[0]) | (static_cast<unsigned long>(p[1]) << 8) |
           (static_cast<unsigned long>(p[2]) << 16) | (static_cast<unsigned long>(p[3]) << 24);
}
long ReadS32(const unsigned char* p) {
    const unsigned long u = ReadU32(p);
    return u >= 0x80000000ul ? static_cast<long>(u) - 0x100000000l : static_cast<long>(u);
}

/// What the loader needs to know from a BMP header before stb_image decodes it:
/// whether the file is complete, and whether an 8-bit palette is all grey.
struct BmpLayout {
    unsigned long pixelOffset = 0;
    unsigned long headerSize = 0;
    long width = 0;
    long height = 0; ///< negative for a top-down file
    unsigned bitsPerPixel = 0;
    unsigned long compression = 0;
    unsigned long paletteStart = 0;
    unsigned long paletteEntries = 0;
    unsigned long paletteEntrySize = 0;
};

/// Reads the headers; on failure returns the reason for the error line.
const char* ReadLayout(const unsigned char* data, unsigned long size, BmpLayout& bmp) {
    if (size < 2 || data[0] != 'B' || data[1] != 'M') {
        return "not a BMP picture";
    }
    if (size < kFileHeaderSize + 4) {
        return "truncated (no picture header)";
    }
    bmp.pixelOffset = ReadU32(data + 10);
    bmp.headerSize = ReadU32(data + kFileHeaderSize);
    const unsigned long h = bmp.headerSize;
    // 12: the old core header; 40: the usual one; 56, 108, 124: its extensions.
    if (h != 12 && h != 40 && h != 56 && h != 108 && h != 124) {
        return "not a BMP picture (unknown header size)";
    }
    if (size < kFileHeaderSize + h) {
        return "truncated (picture header cut short)";
    }
    const unsigned char* info = data + kFileHeaderSize;
    unsigned planes;
    if (h == 12) {
        bmp.width = ReadU16(info + 4);
        bmp.height = ReadU16(info + 6);
        planes = ReadU16(info + 8);
        bmp.bitsPerPixel = ReadU16(info + 10);
        bmp.paletteEntrySize = 3;
    } else {
        bmp.width = ReadS32(info + 4);
        bmp.height = ReadS32(info + 8);
        planes = ReadU16(info + 12);
        bmp.bitsPerPixel = ReadU16(info + 14);
        bmp.compression = ReadU32(info + 16);
        bmp.paletteEntrySize = 4;
    }
    if (planes != 1) {
        return "not a BMP picture (bad plane count)";
    }
    if (bmp.bitsPerPixel != 8 && bmp.bitsPerPixel != 24) {
        return "unsupported BMP (only 8 and 24 bits per pixel are read)";
    }
    if (bmp.compression != 0) {
        return "unsupported BMP (compressed)";
    }
    const long rows = bmp.height < 0 ? -bmp.height : bmp.height;
    if (bmp.width <= 0 || rows == 0 || bmp.width > kMaxSide || rows > kMaxSide) {
        return "bad picture size";
    }
    bmp.paletteStart = kFileHeaderSize + h;
    if (bmp.pixelOffset < bmp.paletteStart) {
        return "not a BMP picture (pixel data inside the header)";
    }
    if (bmp.bitsPerPixel == 8) {
        // The palette is what stb_image makes of it: every entry that fits between the
        // header and the pixels, whatever count the header gives, and from a core header
        // four entries fewer (it counts them from 12 bytes further on). The grey test and
        // the pixel check below go by exactly those entries.
        const unsigned long room = (bmp.pixelOffset - bmp.paletteStart) / bmp.paletteEntrySize;
        const unsigned long shortfall = h == 12 ? 4 : 0;
        bmp.paletteEntries = room > shortfall ? room - shortfall : 0;
        if (bmp.paletteEntries > 256) {
            bmp.paletteEntries = 256;
        }
        if (bmp.paletteEntries == 0) {
            return "not a BMP picture (8 bits per pixel without a palette)";
        }
    }
    // Rows are padded to whole 32-bit words.
    const unsigned long long rowBytes =
        (static_cast<unsigned long long>(bmp.width) * bmp.bitsPerPixel + 31) / 32 * 4;
    if (bmp.pixelOffset + rowBytes * static_cast<unsigned long long>(rows) > size) {
        return "truncated (pixel data cut short)";
    }
    if (bmp.bitsPerPixel == 8 && bmp.paletteEntries < 256) {
        // stb_image would colour a pixel past the palette from whatever its palette
        // buffer held before, and the grey test could not speak for it.
        for (long row = 0; row < rows; ++row) {
            const unsigned char* pixel =
                data + bmp.pixelOffset + rowBytes * static_cast<unsigned long long>(row);
            for (long x = 0; x < bmp.width; ++x) {
                if (pixel[x] >= bmp.paletteEntries) {
                    return "not a BMP picture (a pixel past the end of the palette)";
                }
            }
        }
    }
    return nullptr;
}

bool PaletteIsGrey(const unsigned char* data, const BmpLayout& bmp) {
    const unsigned char* entry = data + bmp.paletteStart;
    for (unsigned long i = 0; i < bmp.paletteEntries; ++i, entry += bmp.paletteEntrySize) {
        // Entries are blue, green, red (and a reserved byte).
        if (entry[0] != entry[1] || entry[1] != entry[2]) {
            return false;
        }
    }
    return true;
}

/// stb_image hands rows out top first; OpenGL's first row is the bottom one.
void FlipRows(unsigned char* pixels, int width, int height, int components) {
    const size_t rowBytes = static_cast<size_t>(width) * components;
    std::vector<unsigned char> row(rowBytes);
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        unsigned char* a = pixels + rowBytes * top;
        unsigned char* b = pixels + rowBytes * bottom;
        memcpy(row.data(), a, rowBytes);
        memcpy(a, b, rowBytes);
        memcpy(b, row.data(), rowBytes);
    }
}

} // namespace

Image::~Image() {
    Free();
}

bool Image::Load(const char* fileName) {
    Free();
    m_width = m_height = 0;
    m_format = Format::None;
    std::string bytes;
    if (!ReadWholeFileOrReport(fileName, MaxFileBytes, bytes))
        return false;
    return LoadFromMemory(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), fileName);
}

bool Image::LoadFromMemory(const unsigned char* data, unsigned long size, const char* name) {
    Free();
    m_width = m_height = 0;
    m_format = Format::None;
    BmpLayout bmp;
    const char* problem = ReadLayout(data, size, bmp);
    if (problem == nullptr && size > static_cast<unsigned long>(INT_MAX)) {
        problem = "file too large";
    }
    if (problem != nullptr) {
        ReportError("%s: %s", name, problem);
        return false;
    }
    int width = 0, height = 0, fileComponents = 0;
    unsigned char* pixels =
        stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &fileComponents, 3);
    if (pixels == nullptr) {
        ReportError("%s: not a BMP picture (%s)", name, stbi_failure_reason());
        return false;
    }
    FlipRows(pixels, width, height, 3);
    m_format = Format::RGB;
    if (bmp.bitsPerPixel == 8 && PaletteIsGrey(data, bmp)) {
        // Every pixel has r == g == b: keep one of them.
        const size_t count = static_cast<size_t>(width) * height;
        for (size_t i = 0; i < count; ++i) {
            pixels[i] = pixels[3 * i];
        }
        m_format = Format::Luminance;
    }
    m_pixels = pixels;
    m_width = width;
    m_height = height;
    return true;
}

void Image::Free() {
    stbi_image_free(m_pixels);
    m_pixels = nullptr;
}

namespace {

/// Components per pixel, in the order of Image::Format.
constexpr int kComponents[] = {0, 1, 2, 1, 3, 3, 4, 4};

} // namespace

int Image::Components() const {
    return kComponents[static_cast<int>(m_format)];
}
