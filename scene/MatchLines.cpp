#include "MatchLines.h"

#include <GL/gl.h>

#include <cstdio>

#include "GLWindow.h"
#include "WindowPixels.h"

namespace {
/// Space from one line's baseline to the next, pixels.
constexpr int BandHeight = 22;
/// The text's depth: at the near plane of the flat projection, in front of the picture.
constexpr float NearPlane = 0.999f;
/// Room for the lines at the top of the view, where the pause banner shows.
constexpr int TopRoom = 110;
} // namespace

void MatchLines::Draw(const FrameDescription& frame, int width, int height, GLWindow& window) {
    const MatchMemory& match = frame.match;
    const bool goal = match.lastGoalSide >= 0 && match.ticks - match.lastGoalTick < GoalTicks;
    const bool won = frame.winnerHolds;
    const bool serve = frame.waitingForServe;
    const bool count = frame.serveCountdownSeconds > 0;
    const bool reserved = match.lastReserveTick > 0 && match.ticks - match.lastReserveTick < GoalTicks;
    const FrameDescription::StillLines::Side* sides = frame.still.sides;
    if (!goal && !won && !serve && !count && !reserved)
        return;
    m_window = &window;

    // Window pixels over the main view. Nothing is switched: lighting and texturing
    // are off as the moving pieces left them, and the text stands at the near plane,
    // so the depth test passes it; a change of the pipeline's state here would cost
    // the software renderer a new setup every frame.
    const WindowPixels pixels(width, height);

    // The goal and the win under the pause banner's place, the serve near the bottom.
    int y = height - TopRoom;
    char text[128];
    if (goal) {
        std::snprintf(text, sizeof text, "GOAL! A point for %s", sides[match.lastGoalSide].name);
        Line(1.0f, 1.0f, 0.0f, width, y, text);
        y -= BandHeight + 6;
    }
    if (reserved) {
        Line(1.0f, 1.0f, 0.0f, width, y, frame.text->reserved);
        y -= BandHeight + 6;
    }
    if (won) {
        const int winner = frame.winner;
        std::snprintf(text, sizeof text, "%s WINS %u - %u", sides[winner].name, sides[winner].score,
                      sides[1 - winner].score);
        Line(1.0f, 0.6f, 0.2f, width, y, text);
        Line(1.0f, 1.0f, 1.0f, width, y - BandHeight,
             frame.matchRules ? frame.text->newMatchByServe : frame.text->newMatch);
    }
    if (serve)
        Line(1.0f, 1.0f, 1.0f, width, 60, frame.text->serve);
    if (count) {
        std::snprintf(text, sizeof text, "SERVE IN %d   (%s)", frame.serveCountdownSeconds,
                      frame.text->serveCount);
        Line(1.0f, 1.0f, 1.0f, width, 60, text);
    }
    m_window = nullptr;
}

void MatchLines::Line(float r, float g, float b, int width, int y, const char* text) {
    const int textWidth = m_window->TextWidth(text);
    const int x = (width - textWidth) / 2;
    // A black shadow a pixel down and right keeps the line readable on the room.
    // The colour goes first: the raster position latches it.
    glColor3f(0.0f, 0.0f, 0.0f);
    glRasterPos3f(static_cast<float>(x + 1), static_cast<float>(y - 1), NearPlane);
    m_window->Printf("%s", text);
    glColor3f(r, g, b);
    glRasterPos3f(static_cast<float>(x), static_cast<float>(y), NearPlane);
    m_window->Printf("%s", text);
}
