// The panel's text. Rows step by 1 in y, from top to bottom, under a translation that
// gives the text the main view's scale.

#include "StatusPanel.h"

#include <cstdio>

#include <GL/gl.h>

#include "GLWindow.h"
#include "Game.h"
#include "Player.h"
#include "TextLine.h"

namespace {

/// Raster x and z of every panel line.
constexpr float LineX = -12.0f;
constexpr float LineZ = -1.5f;

/// A side's name, score and, once it has won, its winner line, from `topRow` down.
void DrawSide(GLWindow& window, const char* label, const char* name, unsigned score, bool won, float topRow) {
    glRasterPos3f(LineX, topRow, LineZ);
    window.Printf("%s User: %s", label, name);
    glRasterPos3f(LineX, topRow - 1.0f, LineZ);
    window.Printf("Score: %u", score);
    if (won) {
        glRasterPos3f(LineX, topRow - 2.0f, LineZ);
        window.Printf("%s Wins. Reset! (R)", name);
    }
}

} // namespace

void StatusPanel::FormatStillLines(const Game& game, char (&text)[StillLinesSize]) {
    // The values the still lines print, as they print them.
    const float* force = game.FlipperForces();
    const Player* players = game.Players();
    const bool* won = game.View().wonShown;
    std::snprintf(text, sizeof text, "%f %f %f %f|%s %u %d|%s %u %d", force[0], force[1], force[2], force[3],
                  players[0].Name(), players[0].Score(), won[0], players[1].Name(), players[1].Score(),
                  won[1]);
}

void StatusPanel::DrawStillLines(const Game& game, GLWindow& window) {
    // Text, unlit and untextured. The board's labels can reach into the panel; both
    // are depth-tested, so where they cross the nearer shows, whichever went first.
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glPushMatrix();
    glTranslatef(0.0f, -1.0f, -20.0f);
    const float* force = game.FlipperForces();
    DrawTextLine(window, 1.0f, 1.0f, 0.0f, LineX, 9.0f, LineZ, "Flipper1 Force: %fN", force[0]);
    DrawTextLine(window, 0.0f, 1.0f, 0.0f, LineX, 8.0f, LineZ, "Flipper2 Force: %fN", force[1]);
    DrawTextLine(window, 1.0f, 0.0f, 1.0f, LineX, 7.0f, LineZ, "Flipper3 Force: %fN", force[2]);
    DrawTextLine(window, 1.0f, 1.0f, 0.0f, LineX, 6.0f, LineZ, "Flipper4 Force: %fN", force[3]);
    // The winner lines as they stood before the tick refreshed the flags.
    const Player* players = game.Players();
    glColor3f(1.0f, 1.0f, 0.0f);
    DrawSide(window, "Left", players[0].Name(), players[0].Score(), game.View().wonShown[0], -1.0f);
    glColor3f(1.0f, 1.0f, 0.0f);
    DrawSide(window, "Right", players[1].Name(), players[1].Score(), game.View().wonShown[1], -4.0f);
    glPopMatrix();
}

void StatusPanel::DrawMovingLines(const Game& game, float fps, GLWindow& window) {
    const Puck& first = game.Pucks()[0];
    // The panel shows the step and the speed with the opposite sign to the stored
    // one: a puck sliding backwards along its direction reads positive.
    const float minusOne = -1.0f;
    glPushMatrix();
    glTranslatef(0.0f, -1.0f, -20.0f);
    glColor3f(1.0f, 1.0f, 0.0f);
    glRasterPos3f(LineX, 4.0f, LineZ);
    window.Printf("dS = %f", first.Step() * minusOne);
    glRasterPos3f(LineX, 3.0f, LineZ);
    window.Printf("Velocity %f", first.LastSpeed() * minusOne);
    glRasterPos3f(LineX, 2.0f, LineZ);
    window.Printf("FPS : %f", fps);
    // Only a level other than the usual one is named, so the usual panel stays as it
    // always was; drawn with the moving lines, every frame, it needs no part in the
    // scenery copy's key.
    if (game.Level() != ComputerLevel::Normal) {
        glRasterPos3f(LineX, 0.0f, LineZ);
        window.Printf("Computer: %s", ComputerLevelName(game.Level()));
    }
    glPopMatrix();
}
