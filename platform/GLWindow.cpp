#include "GLWindow.h"

#include <algorithm>

#include "FileAccess.h"
#include "GLWindowState.h"
#include "Registry.h"
#include "Report.h"

#include <GL/freeglut.h>
#include <X11/Xatom.h>

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Third-party code: its warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"
#pragma GCC diagnostic pop

namespace {

/// The one font of every line of text, measured and drawn alike.
void* const TextFont = GLUT_BITMAP_HELVETICA_12;

void CopyText(char* to, size_t size, const char* from) {
    snprintf(to, size, "%s", from != nullptr ? from : "");
}

/// Makes the window's context current, unless it is already.
void Select(const GLWindow::State& state) {
    if (glutGetWindow() != state.glutId) {
        glutSetWindow(state.glutId);
    }
}

/// Where stb_image_write hands the encoded picture: the screenshot's file, and the
/// first error writing to it.
struct PngFile {
    int descriptor = -1;
    int error = 0;
};

void WritePngBytes(void* context, void* data, int size) {
    PngFile& file = *static_cast<PngFile*>(context);
    if (file.error == 0 && size > 0) {
        file.error = WriteFully(file.descriptor, data, static_cast<size_t>(size));
    }
}

/// Writes the picture as PNG at `path`, every write and the close checked. A picture
/// that could not be written whole is reported as lost output, and a regular file is
/// left empty rather than holding part of a picture.
void WritePng(const char* path, int width, int height, const unsigned char* rgb) {
    PngFile file;
    file.descriptor = OpenForWriting(path);
    if (file.descriptor < 0) {
        ReportOutputError("%s: cannot write the screenshot: %s", Quoted(path, Quoted::NameBytes).c_str(),
                          FileErrorText(errno));
        return;
    }
    const bool encoded = stbi_write_png_to_func(WritePngBytes, &file, width, height, 3, rgb, width * 3) != 0;
    struct stat info;
    if ((!encoded || file.error != 0) && fstat(file.descriptor, &info) == 0 && S_ISREG(info.st_mode) &&
        ftruncate(file.descriptor, 0) != 0) {
        // Part of the picture stays; the message below says it is not whole.
    }
    if (close(file.descriptor) != 0 && errno != EINTR && file.error == 0) {
        file.error = errno;
    }
    if (!encoded) {
        ReportOutputError("%s: cannot write the screenshot: no memory to encode it",
                          Quoted(path, Quoted::NameBytes).c_str());
    } else if (file.error != 0) {
        ReportOutputError("%s: cannot write the screenshot: %s", Quoted(path, Quoted::NameBytes).c_str(),
                          FileErrorText(file.error));
    }
}

/// Reads the whole back buffer and writes it as PNG, top row first.
void WriteCapture(const GLWindow::State& state) {
    const int width = state.width;
    const int height = state.height;
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
    GLint packAlignment = 4;
    GLint readBuffer = GL_BACK;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    // The back buffer: the front one cannot be read back on Mesa's software renderer.
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    glReadBuffer(static_cast<GLenum>(readBuffer));
    // OpenGL's first row is the bottom one; PNG starts at the top.
    stbi_flip_vertically_on_write(1);
    WritePng(state.capturePath, width, height, pixels.data());
    stbi_flip_vertically_on_write(0);
}

/// true when a window manager is running that takes full-screen requests itself.
bool WindowManagerDoesFullscreen(Display* display) {
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    if (supported == None || fullscreen == None) {
        return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM, &type,
                           &format, &count, &remaining, &data) != Success ||
        data == nullptr) {
        return false;
    }
    bool found = false;
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) {
        found = atoms[i] == fullscreen;
    }
    XFree(data);
    return found;
}

/// Without a window manager that knows full screen, the window is moved over the
/// whole screen and asks (through the Motif hints most managers still read) for
/// no frame or caption.
void SetDecorations(Display* display, Window window, bool decorated) {
    const Atom hintsAtom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    if (decorated) {
        XDeleteProperty(display, window, hintsAtom);
        return;
    }
    // flags = decorations given; decorations = none.
    const unsigned long hints[5] = {2, 0, 0, 0, 0};
    XChangeProperty(display, window, hintsAtom, hintsAtom, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
}

} // namespace

GLWindow::GLWindow() : m_state(new State) {
    m_state->window = this;
    if (!Registry::AddWindow(this)) {
        ReportError("too many windows (at most %d): this one is never shown", Registry::MaxWindows);
    }
}

GLWindow::~GLWindow() {
    State& state = *m_state;
    if (state.glutId != 0 && Registry::GlutReady()) {
        Select(state);
        // No callback may reach a window that is half destroyed.
        glutCloseFunc(nullptr);
        glutSetWindowData(nullptr);
        glutDestroyWindow(state.glutId);
        // freeglut destroys windows on its next pass; make it now, and wait for the
        // server, so the native window and its context are gone when the object is.
        glutMainLoopEvent();
        XSync(state.display, False);
    }
    Registry::RemoveWindow(this);
    delete m_state;
}

void GLWindow::OnCreate() {}
void GLWindow::OnDestroy() {}
void GLWindow::OnDisplay() {}
void GLWindow::OnResize(int, int) {}
void GLWindow::OnMouseButton(int, bool) {}
void GLWindow::OnMouseMove(int, int) {}
void GLWindow::OnKeyboard(int, bool) {}
void GLWindow::OnIdle() {}

void GLWindow::FitToScreen(int marginWidth, int marginHeight) {
    m_state->fitMarginWidth = marginWidth;
    m_state->fitMarginHeight = marginHeight;
}

void FitRequestedSizeToScreen(GLWindow::State& state) {
    if (state.fitMarginWidth < 0 || state.requestedWidth <= 0 || state.requestedHeight <= 0) {
        return;
    }
    const int roomWidth = glutGet(GLUT_SCREEN_WIDTH) - state.fitMarginWidth;
    const int roomHeight = glutGet(GLUT_SCREEN_HEIGHT) - state.fitMarginHeight;
    if (roomWidth <= 0 || roomHeight <= 0) {
        return;
    }
    // The tighter of the two sides sets the scale, so the shape stays.
    const double scale = std::min({1.0, static_cast<double>(roomWidth) / state.requestedWidth,
                                   static_cast<double>(roomHeight) / state.requestedHeight});
    if (scale >= 1.0) {
        return;
    }
    state.requestedWidth = std::max(1, static_cast<int>(state.requestedWidth * scale));
    state.requestedHeight = std::max(1, static_cast<int>(state.requestedHeight * scale));
    state.width = state.requestedWidth;
    state.height = state.requestedHeight;
}

void GLWindow::SetSize(int width, int height) {
    State& state = *m_state;
    state.requestedWidth = width;
    state.requestedHeight = height;
    if (state.glutId == 0) {
        state.width = width;
        state.height = height;
        return;
    }
    Select(state);
    glutReshapeWindow(width, height);
}

void GLWindow::SetDepthBits(int bits) {
    m_state->depthBits = bits;
}

void GLWindow::SetTitle(const char* title) {
    State& state = *m_state;
    CopyText(state.title, sizeof state.title, title);
    if (state.glutId != 0) {
        Select(state);
        glutSetWindowTitle(state.title);
    }
}

int GLWindow::Width() const {
    return m_state->width;
}

int GLWindow::Height() const {
    return m_state->height;
}

void GLWindow::SwapBuffers() {
    State& state = *m_state;
    if (state.glutId == 0) {
        return;
    }
    Select(state);
    if (state.capturePending) {
        state.capturePending = false;
        WriteCapture(state);
    }
    glutSwapBuffers();
}

void GLWindow::Redraw() {
    m_state->redrawPending = true;
}

void GLWindow::SetFullscreen(bool fullscreen) {
    State& state = *m_state;
    if (fullscreen == state.fullscreen || state.glutId == 0) {
        return;
    }
    state.fullscreen = fullscreen;
    Select(state);
    Display* display = state.display;
    const bool managed = WindowManagerDoesFullscreen(display);
    if (fullscreen) {
        state.windowedX = glutGet(GLUT_WINDOW_X);
        state.windowedY = glutGet(GLUT_WINDOW_Y);
        state.windowedWidth = state.width;
        state.windowedHeight = state.height;
        if (managed) {
            glutFullScreen();
        } else {
            SetDecorations(display, state.xWindow, false);
            const int screen = DefaultScreen(display);
            XMoveResizeWindow(display, state.xWindow, 0, 0, DisplayWidth(display, screen),
                              DisplayHeight(display, screen));
            XRaiseWindow(display, state.xWindow);
        }
    } else {
        if (managed) {
            glutLeaveFullScreen();
        } else {
            SetDecorations(display, state.xWindow, true);
            XMoveResizeWindow(display, state.xWindow, state.windowedX, state.windowedY,
                              static_cast<unsigned>(state.windowedWidth),
                              static_cast<unsigned>(state.windowedHeight));
        }
    }
    XFlush(display);
}

bool GLWindow::IsFullscreen() const {
    return m_state->fullscreen;
}

void GLWindow::Printf(const char* format, ...) {
    if (!Registry::GlutReady()) {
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
    if (!Registry::GlutReady()) {
        return 0;
    }
    return glutBitmapLength(TextFont, reinterpret_cast<const unsigned char*>(text));
}

void GLWindow::PostInput(const InputEvent& event) {
    m_state->input.Push(event);
}

void GLWindow::CaptureNextSwap(const char* pngPath) {
    State& state = *m_state;
    if (pngPath == nullptr || strlen(pngPath) >= sizeof state.capturePath) {
        ReportOutputError("screenshot path too long: nothing is saved");
        return;
    }
    CopyText(state.capturePath, sizeof state.capturePath, pngPath);
    state.capturePending = true;
}

unsigned long GLWindow::NativeHandle() const {
    return m_state->xWindow;
}
