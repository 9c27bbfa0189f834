#pragma once

#include <string>
#include <vector>

/// A TrueType font file, read whole, and its glyphs for the characters text is drawn
/// in (Latin-1's, as freeglut's bitmap fonts take them) rasterised at a few type sizes,
/// each into a picture of coverage: one byte a pixel, 0 where no ink falls, 255 where
/// the glyph covers it whole. No OpenGL: the window uploads the pictures.
class TrueTypeFont {
public:
    /// The glyphs kept: from the space to the end of Latin-1; a character below it has none.
    static constexpr int FirstCharacter = 32;
    static constexpr int CharacterCount = 256 - FirstCharacter;
    /// Type sizes kept at once; a new one takes the place of the one used longest ago.
    static constexpr int MaxSizes = 6;

    /// One glyph's box in its size's picture (rows from the top) and where the box goes
    /// from the pen: `left` pixels to its right, `top` pixels above the baseline. An
    /// empty box (a space) draws nothing.
    struct Glyph {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        int left = 0, top = 0;
        /// How far the pen moves past the glyph, pixels.
        float advance = 0.0f;
    };

    /// The glyphs at one type size.
    struct Size {
        /// The em in pixels; 0 while the place is unused.
        int pixels = 0;
        int width = 0;
        int height = 0;
        Glyph glyphs[CharacterCount];
        /// width * height bytes of coverage, the top row first.
        std::vector<unsigned char> coverage;
        /// The window's texture of the picture, 0 until it is uploaded.
        unsigned int texture = 0;
        /// When it was last asked for, in SizeFor's calls.
        unsigned long lastUse = 0;
    };

    /// Reads the font file at `path`, replacing what was held. False, with the problem
    /// reported, when it cannot be read or holds no TrueType font: nothing is held then.
    bool Load(const char* path);
    bool Loaded() const { return !m_file.empty(); }

    /// The place of the glyphs at `pixels`: already rasterised when its `pixels` match,
    /// else the place to rasterise them into (an unused one, or the one used longest
    /// ago), whose texture the caller deletes first. Allocates nothing.
    Size& SizeFor(int pixels);
    /// Rasterises the glyphs at `pixels` into `size` (one of this font's).
    void Rasterise(Size& size, int pixels) const;
    /// Pixels the pen moves over `text` at `size`.
    static int Width(const Size& size, const char* text);

    /// Every place, for the window to drop its textures when its context goes.
    Size* begin() { return m_sizes; }
    Size* end() { return m_sizes + MaxSizes; }

private:
    std::string m_file;
    Size m_sizes[MaxSizes];
    unsigned long m_uses = 0;
};
