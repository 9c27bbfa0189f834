/*
 * Keeps the caller's matrices on OpenGL's own stacks; the viewport stays as set here.
 */
#include "WindowPixels.h"

#include <GL/gl.h>

WindowPixels::WindowPixels(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

WindowPixels::~WindowPixels() {
    // Needs model-view to be the current matrix mode again by now.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}
