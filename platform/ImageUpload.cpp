// The GL half of Image: the decoder beside it (platform/image/) knows no OpenGL, so a
// program that only reads pictures links none.

#include "Image.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

/// What OpenGL calls each pixel layout, in the order of Image::Format.
constexpr GLenum kGlFormats[] = {GL_NONE, GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_ALPHA, GL_RGB, GL_BGR,
                                 GL_RGBA, GL_BGRA};

} // namespace

void Image::BuildMipmaps() const {
    if (Empty()) {
        return;
    }
    constexpr GLenum names[] = {GL_UNPACK_SWAP_BYTES, GL_UNPACK_LSB_FIRST,   GL_UNPACK_ROW_LENGTH,
                                GL_UNPACK_SKIP_ROWS,  GL_UNPACK_SKIP_PIXELS, GL_UNPACK_ALIGNMENT};
    constexpr GLint defaults[] = {GL_FALSE, GL_FALSE, 0, 0, 0, 1};
    GLint saved[6];
    for (int i = 0; i < 6; ++i) {
        saved[i] = defaults[i];
        glGetIntegerv(names[i], &saved[i]);
        glPixelStorei(names[i], defaults[i]);
    }
    // An alpha picture keeps an alpha texture; a bare component count would make it luminance.
    const GLint internalFormat = m_format == Format::Alpha ? GL_ALPHA : Components();
    // Its error code is of no use to the caller: a failed upload just leaves the texture incomplete.
    gluBuild2DMipmaps(GL_TEXTURE_2D, internalFormat, m_width, m_height,
                      kGlFormats[static_cast<int>(m_format)], GL_UNSIGNED_BYTE, m_pixels);
    for (int i = 0; i < 6; ++i) {
        glPixelStorei(names[i], saved[i]);
    }
}
