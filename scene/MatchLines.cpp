#include "MatchLines.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>

#include "GLWindow.h"
#include "Scoreboard.h"
#include "TextFit.h"
#include "WindowPixels.h"

namespace {
/// The text's depth: at the near plane of the flat projection, in front of the picture.
constexpr float NearPlane = 0.999f;
/// Space between the board's top edge and the stack, and around the lines on their
/// backing, at text scale 1, pixels.
constexpr float Margin = 10.0f;
} // namespace

MatchLines::Shown& MatchLines::Add(float r, float g, float b, float size) {
    Shown& line = m_shown[m_count++];
    line.r = r;
    line.g = g;
    line.b = b;
    line.size = size;
    line.text[0] = '\0';
    return line;
}

bool MatchLines::Collect(const FrameDescription& frame) {
    m_count = 0;
    const MatchMemory& match = frame.match;
    const bool goal = match.lastGoalSide >= 0 && match.ticks - match.lastGoalTick < GoalTicks;
    const bool won = frame.winnerHolds;
    const bool serve = frame.waitingForServe;
    const bool count = frame.serveCountdownSeconds > 0;
    const bool reserved = match.lastReserveTick > 0 && match.ticks - match.lastReserveTick < GoalTicks;
    const bool pad = match.padChanged >= 0 && match.ticks - match.padChangeTick < GoalTicks;
    const FrameDescription::StillLines::Side* sides = frame.still.sides;
    if (!goal && !won && !serve && !count && !reserved && !pad)
        return false;

    // Top line first.
    constexpr float large = ScreenLayout::LargeText;
    constexpr float medium = ScreenLayout::MediumText;
    if (goal)
        std::snprintf(Add(1.0f, 1.0f, 0.0f, large).text, sizeof Shown::text, "GOAL! A point for %s",
                      sides[match.lastGoalSide].name);
    if (pad)
        std::snprintf(Add(0.6f, 1.0f, 0.6f, medium).text, sizeof Shown::text, "%s",
                      match.padConnected ? frame.text->padConnected[match.padChanged]
                                         : frame.text->padDisconnected[match.padChanged]);
    if (reserved)
        std::snprintf(Add(1.0f, 1.0f, 1.0f, medium).text, sizeof Shown::text, "%s", frame.text->reserved);
    if (won) {
        const int winner = frame.winner;
        std::snprintf(Add(1.0f, 0.6f, 0.2f, large).text, sizeof Shown::text, "%s WINS %u - %u",
                      sides[winner].name, sides[winner].score, sides[1 - winner].score);
        std::snprintf(Add(1.0f, 1.0f, 1.0f, medium).text, sizeof Shown::text, "%s",
                      frame.matchRules ? frame.text->newMatchByServe : frame.text->newMatch);
    }
    if (serve)
        std::snprintf(Add(1.0f, 1.0f, 1.0f, medium).text, sizeof Shown::text, "%s", frame.text->serve);
    if (count)
        std::snprintf(Add(1.0f, 1.0f, 1.0f, medium).text, sizeof Shown::text, "SERVE IN %d   (%s)",
                      frame.serveCountdownSeconds, frame.text->serveCount);

    return true;
}

void MatchLines::Draw(const ScreenLayout& layout, int boardTop, GLWindow& window) {
    // Each line as large as fits the view's width, up to its own size.
    const float scale = layout.textScale;
    const float margin = Margin * scale;
    int widths[MaxShown];
    int spacings[MaxShown];
    int stackHeight = static_cast<int>(margin);
    int widest = 0;
    for (int i = 0; i < m_count; ++i) {
        Shown& line = m_shown[i];
        line.size = FittingSize(window, scale, line.size, line.text, layout.viewWidth - 2.0f * margin);
        window.SetTextScale(scale * line.size);
        widths[i] = window.TextWidth(line.text);
        spacings[i] = window.LineSpacing();
        stackHeight += spacings[i];
        widest = std::max(widest, widths[i]);
    }
    stackHeight += static_cast<int>(margin);

    // Over the board where there is room under the scoreboard and the banner's place;
    // else as high as that allows.
    const int ceiling = layout.viewHeight - layout.scoreboardHeight - layout.bannerHeight;
    const int foot = std::max(0, std::min(boardTop + static_cast<int>(margin), ceiling - stackHeight));

    const WindowPixels pixels(layout.viewWidth, layout.viewHeight);
    const int backingLeft = std::max(0, (layout.viewWidth - widest) / 2 - static_cast<int>(2 * margin));
    const int backingRight =
        std::min(layout.viewWidth, (layout.viewWidth + widest) / 2 + static_cast<int>(2 * margin));
    // Opaque: a blended backing would cost the software renderer a pipeline of its own
    // the first time a line shows, in the middle of play.
    glColor3fv(Scoreboard::BandColour);
    glPushAttrib(GL_POLYGON_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glBegin(GL_QUADS);
    glVertex3f(static_cast<float>(backingLeft), static_cast<float>(foot), NearPlane);
    glVertex3f(static_cast<float>(backingRight), static_cast<float>(foot), NearPlane);
    glVertex3f(static_cast<float>(backingRight), static_cast<float>(foot + stackHeight), NearPlane);
    glVertex3f(static_cast<float>(backingLeft), static_cast<float>(foot + stackHeight), NearPlane);
    glEnd();
    glPopAttrib();

    // Baselines from the top down, each a line's spacing under the last, the descent
    // taking about a quarter of it.
    float y = static_cast<float>(foot + stackHeight) - margin;
    for (int i = 0; i < m_count; ++i) {
        const Shown& line = m_shown[i];
        y -= static_cast<float>(spacings[i]);
        window.SetTextScale(scale * line.size);
        // The colour goes first: the raster position latches it.
        glColor3f(line.r, line.g, line.b);
        glRasterPos3f(static_cast<float>((layout.viewWidth - widths[i]) / 2), y + 0.25f * spacings[i],
                      NearPlane);
        window.Printf("%s", line.text);
    }
    window.SetTextScale(scale);
}
