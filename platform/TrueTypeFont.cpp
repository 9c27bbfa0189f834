#include "TrueTypeFont.h"

#include "FileAccess.h"
#include "Report.h"

#include <algorithm>
#include <cmath>

// The one copy of stb_truetype's code in the program.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include "stb_truetype.h"
#pragma GCC diagnostic pop

namespace {

/// A font file larger than this is not read: the ones we use are under a megabyte.
constexpr std::size_t MaxFontBytes = std::size_t{32} << 20;
/// Empty pixels between glyphs in a picture, so that none bleeds into its neighbour.
constexpr int Padding = 1;

bool Parse(const std::string& file, stbtt_fontinfo& info) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    const int offset = stbtt_GetFontOffsetForIndex(bytes, 0);
    return offset >= 0 && stbtt_InitFont(&info, bytes, offset) != 0;
}

} // namespace

bool TrueTypeFont::Load(const char* path) {
    m_file.clear();
    for (Size& size : m_sizes)
        size = Size{};
    std::string bytes;
    if (!ReadWholeFileOrReport(path, MaxFontBytes, bytes))
        return false;
    // stb_truetype reads the tables' offsets unchecked: a file too short for its
    // header is refused here, the rest trusted as a font the system installed.
    stbtt_fontinfo info;
    if (bytes.size() < 12 || !Parse(bytes, info)) {
        ReportError("%s: not a TrueType font", path);
        return false;
    }
    m_file = std::move(bytes);
    return true;
}

TrueTypeFont::Size& TrueTypeFont::SizeFor(int pixels) {
    ++m_uses;
    Size* chosen = &m_sizes[0];
    for (Size& size : m_sizes) {
        if (size.pixels == pixels) {
            chosen = &size;
            break;
        }
        if (size.lastUse < chosen->lastUse)
            chosen = &size;
    }
    chosen->lastUse = m_uses;
    return *chosen;
}

void TrueTypeFont::Rasterise(Size& size, int pixels) const {
    stbtt_fontinfo info;
    Parse(m_file, info);
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixels));
    int glyphIndex[CharacterCount];
    int area = 0;
    int widest = 0;
    for (int i = 0; i < CharacterCount; ++i) {
        Glyph& glyph = size.glyphs[i];
        glyph = Glyph{};
        glyphIndex[i] = stbtt_FindGlyphIndex(&info, FirstCharacter + i);
        if (glyphIndex[i] == 0)
            continue; // no glyph: nothing drawn, no room taken
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyphIndex[i], &advance, &bearing);
        glyph.advance = scale * static_cast<float>(advance);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&info, glyphIndex[i], scale, scale, &x0, &y0, &x1, &y1);
        glyph.left = x0;
        glyph.top = -y0;
        glyph.x1 = x1 - x0; // the box's size until it is placed
        glyph.y1 = y1 - y0;
        area += (glyph.x1 + Padding) * (glyph.y1 + Padding);
        widest = std::max(widest, glyph.x1 + Padding);
    }
    // Rows of glyphs, left to right, in a picture a power of two wide and about square.
    int width = 64;
    while (width * width < area * 5 / 4 || width < widest)
        width *= 2;
    int x = Padding, y = Padding, rowHeight = 0;
    for (Glyph& glyph : size.glyphs) {
        const int w = glyph.x1, h = glyph.y1;
        if (x + w + Padding > width) {
            x = Padding;
            y += rowHeight + Padding;
            rowHeight = 0;
        }
        glyph.x0 = x;
        glyph.y0 = y;
        glyph.x1 = x + w;
        glyph.y1 = y + h;
        x += w + Padding;
        rowHeight = std::max(rowHeight, h);
    }
    size.pixels = pixels;
    size.width = width;
    size.height = y + rowHeight + Padding;
    size.coverage.assign(static_cast<std::size_t>(size.width) * size.height, 0);
    for (int i = 0; i < CharacterCount; ++i) {
        const Glyph& glyph = size.glyphs[i];
        if (glyph.x1 > glyph.x0 && glyph.y1 > glyph.y0)
            stbtt_MakeGlyphBitmap(
                &info, &size.coverage[static_cast<std::size_t>(glyph.y0) * width + glyph.x0],
                glyph.x1 - glyph.x0, glyph.y1 - glyph.y0, width, scale, scale, glyphIndex[i]);
    }
    size.texture = 0;
}

int TrueTypeFont::Width(const Size& size, const char* text) {
    float pen = 0.0f;
    for (const char* c = text; *c != '\0'; ++c) {
        const int index = static_cast<unsigned char>(*c) - FirstCharacter;
        if (index >= 0)
            pen += size.glyphs[index].advance;
    }
    return static_cast<int>(std::lround(pen));
}
