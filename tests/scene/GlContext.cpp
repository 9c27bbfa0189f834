#include "GlContext.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdlib>

struct GlContext::Parts {
    Display* display = nullptr;
    Window window = 0;
    Colormap colormap = 0;
    GLXContext context = nullptr;
};

GlContext::GlContext() {
    if (std::getenv("DISPLAY") == nullptr) {
        return;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return;
    }
    m_parts = new Parts;
    m_parts->display = display;
    int attributes[] = {GLX_RGBA, GLX_DEPTH_SIZE, 24, GLX_DOUBLEBUFFER, None};
    XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes);
    if (visual == nullptr) {
        return;
    }
    const Window root = RootWindow(display, visual->screen);
    XSetWindowAttributes settings = {};
    m_parts->colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    settings.colormap = m_parts->colormap;
    m_parts->window = XCreateWindow(display, root, 0, 0, 64, 64, 0, visual->depth, InputOutput,
                                    visual->visual, CWColormap | CWBorderPixel, &settings);
    m_parts->context = glXCreateContext(display, visual, nullptr, True);
    XFree(visual);
    m_ready = m_parts->context != nullptr && glXMakeCurrent(display, m_parts->window, m_parts->context);
}

GlContext::~GlContext() {
    if (m_parts == nullptr) {
        return;
    }
    if (m_parts->context != nullptr) {
        glXMakeCurrent(m_parts->display, None, nullptr);
        glXDestroyContext(m_parts->display, m_parts->context);
    }
    if (m_parts->window != 0) {
        XDestroyWindow(m_parts->display, m_parts->window);
        XFreeColormap(m_parts->display, m_parts->colormap);
    }
    XCloseDisplay(m_parts->display);
    delete m_parts;
}
