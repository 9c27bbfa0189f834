// Bitmap text in the window's context, drawn by freeglut.

#include "GLWindow.h"

#include "GLWindowState.h"
#include "WindowSystem.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace {

/// The one font of every line of text, measured and drawn alike.
constexpr void* TextFont = GLUT_BITMAP_HELVETICA_12;
/// Baseline to baseline at scale 1, pixels.
constexpr float OrdinaryLineSpacing = 18.0f;

} // namespace

void GLWindow::Printf(const char* format, ...) {
    if (!WindowSystemReady()) {
        return;
    }
    // glBitmap would skip the glyphs anyway; asking first saves formatting the text.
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
    // Mesa gathers a line's glyphs and draws them as one quad over its whole glyph cache,
    // 512 by 32 pixels, shading every pixel of it to find the few the glyphs set. A
    // scissor box around the line spares the rest: about a twentieth of a still frame's
    // CPU, a tenth to a fifth of a frame that turns the table or follows a puck. The box
    // reaches well past the font's ascent, descent and overhangs, so every pixel a glyph
    // sets lies inside it, and it keeps within a box the caller set.
    GLfloat position[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
    const int width = TextWidth(text);
    constexpr int margin = 8;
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
        glutBitmapCharacter(TextFont, static_cast<unsigned char>(*c));
    }
    glPopAttrib();
}

int GLWindow::TextWidth(const char* text) const {
    if (!WindowSystemReady()) {
        return 0;
    }
    return glutBitmapLength(TextFont, reinterpret_cast<const unsigned char*>(text));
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
