/*
 * Builds an OpenGL context on an X window that is never mapped, then copies its front material
 * colours into a file-wide record. The first Ready call triggers all of this; InitialMaterial only
 * hands out the record, which stays all zeros until that succeeds.
 */
#include "GlContext.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdlib>

namespace {

GlContext::MaterialColours s_initialMaterial = {};

bool MakeContext() {
    if (std::getenv("DISPLAY") == nullptr) {
        return false;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    int attributes[] = {GLX_RGBA, GLX_DEPTH_SIZE, 24, GLX_DOUBLEBUFFER, None};
    XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes);
    if (visual == nullptr) {
        return false;
    }
    const Window root = RootWindow(display, visual->screen);
    XSetWindowAttributes settings = {};
    // The chosen visual may differ from the root's, so the window needs its own colormap and an
    // explicit border pixel (zero here); inheriting either could fail with BadMatch.
    settings.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    // As large as the game's window, so that a test can draw the game's frame whole.
    const Window window = XCreateWindow(display, root, 0, 0, 1000, 800, 0, visual->depth, InputOutput,
                                        visual->visual, CWColormap | CWBorderPixel, &settings);
    const GLXContext context = glXCreateContext(display, visual, nullptr, True);
    XFree(visual);
    if (context == nullptr || !glXMakeCurrent(display, window, context)) {
        return false;
    }
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, s_initialMaterial.ambient);
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, s_initialMaterial.diffuse);
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, s_initialMaterial.specular);
    return true;
}

} // namespace

bool GlContext::Ready() {
    // The static runs MakeContext once and keeps failure as well as success, so later calls never
    // retry.
    static const bool ready = MakeContext();
    return ready;
}

const GlContext::MaterialColours& GlContext::InitialMaterial() {
    return s_initialMaterial;
}
