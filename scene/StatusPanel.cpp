// The panel's text. Rows step by 1 in y, from top to bottom, under a translation that
// gives the text the main view's scale.

#include "StatusPanel.h"

#include <cstdio>

#include <GL/gl.h>

#include "GLWindow.h"
#include "TextLine.h"

namespace {

/// Raster x and z of every panel line.
constexpr float LineX = -12.0f;
constexpr float LineZ = -1.5f;

/// A side's name, score and, once it has won, its winner line, from `topRow` down.
void DrawSide(GLWindow& window, const char* label, const FrameDescription::StillLines::Side& side,
              const char* winnerReset, float topRow) {
    glRasterPos3f(LineX, topRow, LineZ);
    window.Printf("%s User: %s", label, side.name);
    glRasterPos3f(LineX, topRow - 1.0f, LineZ);
    window.Printf("Score: %u", side.score);
    if (side.won) {
        glRasterPos3f(LineX, topRow - 2.0f, LineZ);
        window.Printf("%s%s", side.name, winnerReset);
    }
}

} // namespace

void StatusPanel::DrawStillLines(const FrameDescription::StillLines& still, const ScreenText& text,
                                 GLWindow& window) {
    // Text, unlit and untextured. The board's labels can reach into the panel; both
    // are depth-tested, so where they cross the nearer shows, whichever went first.
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glPushMatrix();
    glTranslatef(0.0f, -1.0f, -20.0f);
    const float* force = still.flipperForce;
    DrawTextLine(window, 1.0f, 1.0f, 0.0f, LineX, 9.0f, LineZ, "Flipper1 Force: %fN", force[0]);
    DrawTextLine(window, 0.0f, 1.0f, 0.0f, LineX, 8.0f, LineZ, "Flipper2 Force: %fN", force[1]);
    DrawTextLine(window, 1.0f, 0.0f, 1.0f, LineX, 7.0f, LineZ, "Flipper3 Force: %fN", force[2]);
    DrawTextLine(window, 1.0f, 1.0f, 0.0f, LineX, 6.0f, LineZ, "Flipper4 Force: %fN", force[3]);
    // The winner lines as they stood before the tick refreshed the flags.
    glColor3f(1.0f, 1.0f, 0.0f);
    DrawSide(window, "Left", still.sides[0], text.winnerReset, -1.0f);
    glColor3f(1.0f, 1.0f, 0.0f);
    DrawSide(window, "Right", still.sides[1], text.winnerReset, -4.0f);
    glPopMatrix();
}

void StatusPanel::DrawMovingLines(const FrameDescription& frame, float fps, GLWindow& window) {
    // The panel shows the step and the speed with the opposite sign to the stored
    // one: a puck sliding backwards along its direction reads positive.
    const float minusOne = -1.0f;
    glPushMatrix();
    glTranslatef(0.0f, -1.0f, -20.0f);
    glColor3f(1.0f, 1.0f, 0.0f);
    glRasterPos3f(LineX, 4.0f, LineZ);
    window.Printf("dS = %f", frame.firstPuckStep * minusOne);
    glRasterPos3f(LineX, 3.0f, LineZ);
    window.Printf("Velocity %f", frame.firstPuckSpeed * minusOne);
    glRasterPos3f(LineX, 2.0f, LineZ);
    window.Printf("FPS : %f", fps);
    // Drawn with the moving lines, every frame, the level needs no part in the
    // scenery copy's key.
    if (frame.unusualLevel != nullptr) {
        glRasterPos3f(LineX, 0.0f, LineZ);
        window.Printf("Computer: %s", frame.unusualLevel);
    }
    glPopMatrix();
}
