#include "MatchLines.h"

#include <GL/gl.h>

#include <cstdio>

#include "GLWindow.h"
#include "Game.h"
#include "Player.h"
#include "WindowPixels.h"

namespace {
/// Space from one line's baseline to the next, pixels.
constexpr int BandHeight = 22;
/// The text's depth: at the near plane of the flat projection, in front of the picture.
constexpr float NearPlane = 0.999f;
/// Room for the lines at the top of the view, where the pause banner shows.
constexpr int TopRoom = 110;

/// Play has started and every puck in play has gone into a goal, or none is in play.
bool WaitingForServe(const Game& game) {
    if (!game.GameStarted())
        return false;
    for (std::uint32_t i = 0; i < game.PuckCount(); ++i) {
        if (!game.Pucks()[i].m_parked)
            return false;
    }
    return true;
}
} // namespace

void MatchLines::Draw(const Game& game, int width, int height, GLWindow& window) {
    const TickView::Match& match = game.View().match;
    const bool goal = match.lastGoalSide >= 0 && match.ticks - match.lastGoalTick < GoalTicks;
    // The scores decide at once when R has reset them; the tick forgets the winner next.
    const bool won =
        match.firstWinner >= 0 && game.Players()[match.firstWinner].Score() >= Player::WinningScore;
    const bool serve = WaitingForServe(game);
    if (!goal && !won && !serve)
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
        std::snprintf(text, sizeof text, "GOAL! A point for %s", game.Players()[match.lastGoalSide].Name());
        Line(1.0f, 1.0f, 0.0f, width, y, text);
        y -= BandHeight + 6;
    }
    if (won) {
        const int winner = match.firstWinner;
        std::snprintf(text, sizeof text, "%s WINS %u - %u", game.Players()[winner].Name(),
                      game.Players()[winner].Score(), game.Players()[1 - winner].Score());
        Line(1.0f, 0.6f, 0.2f, width, y, text);
        Line(1.0f, 1.0f, 1.0f, width, y - BandHeight, "New match: R, then P");
    }
    if (serve)
        Line(1.0f, 1.0f, 1.0f, width, 60, "No puck in play: P serves one (L adds one)");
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
