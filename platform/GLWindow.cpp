#include "GLWindow.h"

#include "GLWindowState.h"
#include "Main.h"
#include "NativeWindow.h"
#include "PngWriter.h"
#include "Report.h"
#include "WindowSystem.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "stb_image_write.h"

namespace {

void CopyText(char* to, size_t size, const char* from) {
    snprintf(to, size, "%s", from != nullptr ? from : "");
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
    WritePng(state.captureDescriptor, state.capturePath, width, height, pixels.data(),
             state.captureWaitSeconds);
    stbi_flip_vertically_on_write(0);
}

} // namespace

void SelectContext(const GLWindow::State& state) {
    if (glutGetWindow() != state.glutId) {
        glutSetWindow(state.glutId);
    }
}

GLWindow::GLWindow(Main& main) : m_state(new State) {
    m_state->window = this;
    m_state->main = &main;
    if (!main.Members().AddWindow(this)) {
        ReportError("too many windows (at most %d): this one is never shown", Registry::MaxWindows);
    }
}

GLWindow::~GLWindow() {
    State& state = *m_state;
    if (state.glutId != 0 && WindowSystemReady()) {
        SelectContext(state);
        // No callback may reach a window that is half destroyed.
        glutCloseFunc(nullptr);
        glutSetWindowData(nullptr);
        CloseFocusWatch(state);
        glutDestroyWindow(state.glutId);
        // freeglut destroys windows on its next pass; make it now, and wait for the
        // server, so the native window and its context are gone when the object is.
        glutMainLoopEvent();
        XSync(state.display, False);
    }
    state.main->Members().RemoveWindow(this);
    // A capture asked for on a frame never drawn leaves its file as it was opened.
    if (state.capturePending)
        close(state.captureDescriptor);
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
    SelectContext(state);
    glutReshapeWindow(width, height);
}

void GLWindow::SetMinimumSize(int width, int height) {
    m_state->minimumWidth = width;
    m_state->minimumHeight = height;
}

void GLWindow::SetDepthBits(int bits) {
    m_state->depthBits = bits;
}

void GLWindow::SetTitle(const char* title) {
    State& state = *m_state;
    CopyText(state.title, sizeof state.title, title);
    if (state.glutId != 0) {
        SelectContext(state);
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
    SelectContext(state);
    if (state.capturePending) {
        state.capturePending = false;
        WriteCapture(state);
        state.captureDescriptor = -1;
    }
    glutSwapBuffers();
}

void GLWindow::Redraw() {
    m_state->redrawPending = true;
}

void GLWindow::PostInput(const InputEvent& event) {
    m_state->input.Push(event);
}

void GLWindow::CaptureNextSwap(int descriptor, const char* pngPath, int waitSeconds) {
    State& state = *m_state;
    if (state.capturePending)
        close(state.captureDescriptor);
    state.captureDescriptor = descriptor;
    CopyText(state.capturePath, sizeof state.capturePath, pngPath);
    state.captureWaitSeconds = waitSeconds;
    state.capturePending = true;
}

Main& GLWindow::Loop() const {
    return *m_state->main;
}

unsigned long GLWindow::NativeHandle() const {
    return m_state->xWindow;
}
