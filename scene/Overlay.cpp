#include "Overlay.h"

#include <GL/gl.h>

#include <cstdio>

#include "Controls.h"
#include "GLWindow.h"
#include "Game.h"
#include "Report.h"

namespace {
/// Width of the text panel at the window's right edge, pixels; the overlay covers the
/// main view beside it.
constexpr int PanelWidth = 200;
/// Height of a line of the bitmap font with its spacing, pixels.
constexpr int LineHeight = 18;
/// Where the actions start, right of the keys.
constexpr int ActionColumn = 190;

} // namespace

void Overlay::Draw(const Game& game, GLWindow& window) {
    const bool problemsLine = StartupProblemCount() > 0 && !game.AnyKeyPressed();
    if (!game.Paused() && !problemsLine)
        return;
    m_window = &window;
    const int width = window.Width() - PanelWidth;
    const int height = window.Height();

    // Window pixels over the main view, flat and unlit, the picture's depth ignored;
    // every setting is put back afterwards.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_POLYGON_BIT | GL_VIEWPORT_BIT | GL_COLOR_BUFFER_BIT);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

    if (game.HelpShown())
        DrawHelp(width, height);
    else if (game.Paused())
        DrawPauseBanner(width, height);
    if (problemsLine)
        DrawProblemsLine(width);

    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    m_window = nullptr;
}

void Overlay::DrawPauseBanner(int width, int height) {
    const int top = height - 40;
    Backdrop(0, top - 2 * LineHeight, width, top + LineHeight, 0.6f);
    Line(1.0f, 1.0f, 0.0f, width / 2 - 28, top - 4, "PAUSED");
    Line(1.0f, 1.0f, 1.0f, width / 2 - 120, top - 4 - LineHeight, "Space: go on      H or F1: help");
}

void Overlay::DrawHelp(int width, int height) {
    Backdrop(0, 0, width, height, 0.8f);
    const int left = 30;
    int y = height - 50;
    Line(1.0f, 1.0f, 0.0f, left, y, "RINKVANE - CONTROLS (the game is paused; H or F1 to go back)");
    y -= 2 * LineHeight;
    for (const Control& control : AllControls()) {
        // The sound's row tells whether it is on; K acts even over the help, so the
        // line shows the change at once.
        const char* state = control.shell != ShellAction::Sound ? ""
                            : m_sound == SoundShown::On         ? " (on now)"
                            : m_sound == SoundShown::Off        ? " (off now)"
                                                                : " (none: no audio device)";
        char action[160];
        std::snprintf(action, sizeof action, "%s%s", control.words, state);
        Line(1.0f, 1.0f, 0.0f, left, y, ControlInputNames(control).text);
        Line(1.0f, 1.0f, 1.0f, left + ActionColumn, y, action);
        y -= LineHeight;
    }
    const std::size_t problems = StartupProblemCount();
    if (problems == 0)
        return;
    // Straight under the controls, y already a line below the last.
    Line(1.0f, 0.5f, 0.4f, left, y, "Some game files could not be read at start:");
    y -= LineHeight;
    for (std::size_t i = 0; i < problems && y > LineHeight; ++i, y -= LineHeight) {
        if (const char* problem = StartupProblem(i))
            Line(1.0f, 0.8f, 0.7f, left, y, problem);
    }
}

void Overlay::DrawProblemsLine(int width) {
    Backdrop(0, 8, width, 8 + 2 * LineHeight, 0.6f);
    Line(1.0f, 0.6f, 0.4f, 20, 8 + LineHeight / 2 + 2, "Some game files could not be read: press H");
}

void Overlay::Backdrop(int x0, int y0, int x1, int y1, float alpha) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, alpha);
    glRecti(x0, y0, x1, y1);
}

void Overlay::Line(float r, float g, float b, int x, int y, const char* text) {
    // The colour goes first: the raster position latches it.
    glColor3f(r, g, b);
    glRasterPos2i(x, y);
    m_window->Printf("%s", text);
}
