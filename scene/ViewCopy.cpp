#include "ViewCopy.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

/// Core since OpenGL 3.0; before that, the extension that brought them.
bool HasFramebufferObjects() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0;
    if (version != nullptr && std::sscanf(version, "%d", &major) == 1 && major >= 3)
        return true;
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions != nullptr && std::strstr(extensions, "GL_ARB_framebuffer_object") != nullptr;
}

/// A blit copies depth only between buffers of the same format: the one matching the
/// window's depth and stencil bits, or 0 when there is none.
GLenum WindowDepthFormat() {
    GLint depthBits = 0;
    GLint stencilBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    if (stencilBits > 0)
        return depthBits == 24 && stencilBits == 8 ? GL_DEPTH24_STENCIL8 : 0;
    switch (depthBits) {
    case 16:
        return GL_DEPTH_COMPONENT16;
    case 24:
        return GL_DEPTH_COMPONENT24;
    case 32:
        return GL_DEPTH_COMPONENT32;
    default:
        return 0;
    }
}

void DropErrors() {
    while (glGetError() != GL_NO_ERROR) {
    }
}

} // namespace

void ViewCopy::SetUp() {
    m_available = false;
    m_held = false;
    // The switch makes a frame do what it does where the copy is missing, so that
    // the two can be compared on the same machine.
    const char* off = std::getenv("RINKVANE_NO_VIEW_COPY");
    if ((off != nullptr && std::strcmp(off, "1") == 0) || !HasFramebufferObjects())
        return;
    m_depthFormat = WindowDepthFormat();
    if (m_depthFormat == 0)
        return;
    GLuint name = 0;
    glGenFramebuffers(1, &name);
    m_framebuffer = name;
    glGenTextures(1, &name);
    m_colour = name;
    glGenRenderbuffers(1, &name);
    m_depth = name;
    // A trial copy of one pixel: the blit refuses a depth format that differs from
    // the window's, which the bit counts alone may not tell.
    DropErrors();
    Resize(1, 1);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Blit(true, 1, 1);
    m_available = complete && glGetError() == GL_NO_ERROR;
}

void ViewCopy::Prepare(int width, int height) {
    if (!m_available || width <= 0 || height <= 0 || (width == m_width && height == m_height))
        return;
    m_held = false;
    Resize(width, height);
    // The first blit into the storage is what costs: it is made for it there.
    Blit(true, width, height);
}

bool ViewCopy::Save(int width, int height) {
    m_held = false;
    if (!m_available || width <= 0 || height <= 0)
        return false;
    if (width != m_width || height != m_height)
        Resize(width, height);
    Blit(true, width, height);
    m_held = true;
    return true;
}

bool ViewCopy::Restore(int width, int height) {
    if (!m_held || width != m_width || height != m_height)
        return false;
    Blit(false, width, height);
    return true;
}

void ViewCopy::Resize(int width, int height) {
    GLint boundTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    glBindTexture(GL_TEXTURE_2D, m_colour);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Unsized RGBA handed over as BGRA bytes: Mesa then keeps it in the window's own
    // byte order, and only a copy between equal formats is a plain memory copy.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, m_depthFormat, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colour, 0);
    const GLenum attachment =
        m_depthFormat == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, m_depth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_width = width;
    m_height = height;
}

void ViewCopy::Blit(bool toCopy, int width, int height) {
    // Mesa keeps the window's rows top down and a framebuffer object's bottom up, so a
    // straight blit between them turns the rows over, pixel by pixel in a shader.
    // Turned over on the way in and again on the way out, the copy holds the rows in
    // the window's order and both blits are plain memory copies; on any other
    // implementation the two turns still cancel.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, toCopy ? 0 : m_framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, toCopy ? m_framebuffer : 0);
    glBlitFramebuffer(0, height, width, 0, 0, 0, width, height, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
