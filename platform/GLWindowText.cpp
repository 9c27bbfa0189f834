// The window's text: a TrueType font's glyphs from pictures of them, or, without one,
// freeglut's bitmap glyphs.

#include "GLWindow.h"

#include "GLWindowState.h"
#include "WindowSystem.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace {

/// The type's em at scale 1, pixels: a line about as large as freeglut's Helvetica 12.
constexpr float OrdinaryTypePixels = 12.0f;
/// The largest em drawn, pixels; a larger scale draws at it. Its glyphs' picture is
/// about 2048 pixels square.
constexpr int LargestTypePixels = 128;
/// Baseline to baseline at scale 1, pixels.
constexpr float OrdinaryLineSpacing = 18.0f;

/// Without a font file: freeglut's bitmap fonts and the em each stands for.
struct BitmapFont {
    float pixels;
    void* font;
};
constexpr BitmapFont BitmapFonts[] = {{10.0f, GLUT_BITMAP_HELVETICA_10},
                                      {12.0f, GLUT_BITMAP_HELVETICA_12},
                                      {18.0f, GLUT_BITMAP_HELVETICA_18},
                                      {24.0f, GLUT_BITMAP_TIMES_ROMAN_24}};

/// The bitmap font nearest the type's size at `scale`.
void* BitmapFontAt(float scale) {
    const float wanted = OrdinaryTypePixels * scale;
    const BitmapFont* nearest = &BitmapFonts[0];
    for (const BitmapFont& font : BitmapFonts) {
        if (std::fabs(font.pixels - wanted) < std::fabs(nearest->pixels - wanted))
            nearest = &font;
    }
    return nearest->font;
}

/// The font's glyphs at the window's scale, rasterised on their first use.
TrueTypeFont::Size& GlyphsAtScale(GLWindow::State& state) {
    const int pixels =
        std::clamp(static_cast<int>(std::lround(OrdinaryTypePixels * state.textScale)), 1, LargestTypePixels);
    TrueTypeFont::Size& size = state.font.SizeFor(pixels);
    if (size.pixels != pixels) {
        if (size.texture != 0) {
            const GLuint texture = size.texture;
            glDeleteTextures(1, &texture);
        }
        state.font.Rasterise(size, pixels);
    }
    return size;
}

/// Makes `size`'s texture and binds it.
void Upload(TrueTypeFont::Size& size) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Glyphs land on whole pixels, each texel on one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, size.width, size.height, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                 size.coverage.data());
    glPopClientAttrib();
    size.texture = texture;
}

/// `text`'s glyphs as one textured quad each, in window pixels at the raster position's
/// depth, in its colour; `position` is the raster position. Returns the pen's advance.
/// Each quad covers its glyph's box alone, so the software renderer shades no pixel
/// beyond those a glyph may set, as the scissor box below spares freeglut's bitmaps.
int DrawGlyphs(const GLWindow::State& state, TrueTypeFont::Size& size, const char* text,
               const GLfloat position[4]) {
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_RASTER_COLOR, colour);
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_POLYGON_BIT |
                 GL_VIEWPORT_BIT | GL_TRANSFORM_BIT);
    if (size.texture == 0)
        Upload(size);
    else
        glBindTexture(GL_TEXTURE_2D, size.texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // Coverage blends the edges; a pixel no ink reaches is left alone, its depth too,
    // as a bitmap leaves it.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    // Window pixels, and depth as the raster position's: z = 1 - 2 * depth lands there.
    glViewport(0, 0, state.width, state.height);
    glDepthRange(0.0, 1.0);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, state.width, 0.0, state.height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor4fv(colour);

    const float z = 1.0f - 2.0f * position[2];
    const float x = std::floor(position[0] + 0.5f);
    const float y = std::floor(position[1] + 0.5f);
    const float toS = 1.0f / static_cast<float>(size.width);
    const float toT = 1.0f / static_cast<float>(size.height);
    float pen = 0.0f;
    glBegin(GL_QUADS);
    for (const char* c = text; *c != '\0'; ++c) {
        const int index = static_cast<unsigned char>(*c) - TrueTypeFont::FirstCharacter;
        if (index < 0)
            continue;
        const TrueTypeFont::Glyph& glyph = size.glyphs[index];
        const float left = x + std::floor(pen + 0.5f) + static_cast<float>(glyph.left);
        const float right = left + static_cast<float>(glyph.x1 - glyph.x0);
        const float top = y + static_cast<float>(glyph.top);
        const float bottom = top - static_cast<float>(glyph.y1 - glyph.y0);
        pen += glyph.advance;
        if (right <= left || top <= bottom)
            continue;
        const float s0 = static_cast<float>(glyph.x0) * toS, s1 = static_cast<float>(glyph.x1) * toS;
        const float t0 = static_cast<float>(glyph.y0) * toT, t1 = static_cast<float>(glyph.y1) * toT;
        glTexCoord2f(s0, t1);
        glVertex3f(left, bottom, z);
        glTexCoord2f(s1, t1);
        glVertex3f(right, bottom, z);
        glTexCoord2f(s1, t0);
        glVertex3f(right, top, z);
        glTexCoord2f(s0, t0);
        glVertex3f(left, top, z);
    }
    glEnd();

    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glPopAttrib();
    return static_cast<int>(std::lround(pen));
}

/// `text` in freeglut's bitmap `font` from the raster position `position`.
void DrawBitmapText(void* font, const char* text, const GLfloat position[4]) {
    // Mesa gathers a line's glyphs and draws them as one quad over its whole glyph cache,
    // 512 by 32 pixels, shading every pixel of it to find the few the glyphs set. A
    // scissor box around the line spares the rest: about a twentieth of a still frame's
    // CPU, a tenth to a fifth of a frame that turns the table or follows a puck. The box
    // reaches well past the font's ascent, descent and overhangs, so every pixel a glyph
    // sets lies inside it, and it keeps within a box the caller set.
    const int width = glutBitmapLength(font, reinterpret_cast<const unsigned char*>(text));
    const int margin = glutBitmapHeight(font) / 2 + 1;
    int left = static_cast<int>(std::floor(position[0])) - margin;
    int bottom = static_cast<int>(std::floor(position[1])) - margin;
    int right = left + width + 2 * margin;
    int top = bottom + 4 * margin;
    glPushAttrib(GL_SCISSOR_BIT);
    if (glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE) {
        GLint box[4];
        glGetIntegerv(GL_SCISSOR_BOX, box);
        left = std::max(left, box[0]);
        bottom = std::max(bottom, box[1]);
        right = std::min(right, box[0] + box[2]);
        top = std::min(top, box[1] + box[3]);
    }
    glScissor(left, bottom, std::max(0, right - left), std::max(0, top - bottom));
    glEnable(GL_SCISSOR_TEST);
    for (const char* c = text; *c != '\0'; ++c) {
        glutBitmapCharacter(font, static_cast<unsigned char>(*c));
    }
    glPopAttrib();
}

} // namespace

void ForgetTextTextures(GLWindow::State& state) {
    for (TrueTypeFont::Size& size : state.font)
        size.texture = 0;
}

bool GLWindow::UseFontFile(const char* path) {
    return m_state->font.Load(path);
}

void GLWindow::Printf(const char* format, ...) {
    if (!WindowSystemReady()) {
        return;
    }
    // Nothing would show; asking first saves formatting the text.
    GLboolean valid = GL_FALSE;
    glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    if (valid == GL_FALSE) {
        return;
    }
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    GLfloat position[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
    State& state = *m_state;
    if (!state.font.Loaded()) {
        DrawBitmapText(BitmapFontAt(state.textScale), text, position);
        return;
    }
    const int advance = DrawGlyphs(state, GlyphsAtScale(state), text, position);
    // On past the text, as bitmap glyphs move it.
    glBitmap(0, 0, 0.0f, 0.0f, static_cast<float>(advance), 0.0f, nullptr);
}

int GLWindow::TextWidth(const char* text) const {
    if (!WindowSystemReady()) {
        return 0;
    }
    State& state = *m_state;
    if (!state.font.Loaded())
        return glutBitmapLength(BitmapFontAt(state.textScale), reinterpret_cast<const unsigned char*>(text));
    return TrueTypeFont::Width(GlyphsAtScale(state), text);
}

void GLWindow::SetTextScale(float scale) {
    m_state->textScale = scale;
}

float GLWindow::TextScale() const {
    return m_state->textScale;
}

int GLWindow::LineSpacing() const {
    return static_cast<int>(std::lround(OrdinaryLineSpacing * m_state->textScale));
}

void GLWindow::PrepareTextScale(float scale) {
    State& state = *m_state;
    if (!WindowSystemReady() || !state.font.Loaded())
        return;
    const float kept = state.textScale;
    state.textScale = scale;
    TrueTypeFont::Size& size = GlyphsAtScale(state);
    if (size.texture == 0) {
        glPushAttrib(GL_TEXTURE_BIT);
        Upload(size);
        glPopAttrib();
    }
    state.textScale = kept;
}
