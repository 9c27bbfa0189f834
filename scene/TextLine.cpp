/*
 * Formats the line itself, since a variadic function cannot hand its `...` on to Printf.
 */
#include "TextLine.h"

#include <cstdarg>
#include <cstdio>

#include <GL/gl.h>

#include "GLWindow.h"

void DrawTextLine(GLWindow& window, float r, float g, float b, float x, float y, float z, const char* format,
                  ...) {
    // The colour goes first: the raster position latches it.
    glColor3f(r, g, b);
    glRasterPos3f(x, y, z);
    // Longer text is cut to 255 characters.
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // Through "%s", a percent sign in the finished text stays plain text.
    window.Printf("%s", line);
}
