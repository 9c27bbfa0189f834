#include "Scoreboard.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "GLWindow.h"
#include "TextFit.h"
#include "WindowPixels.h"

namespace {
/// At the front of the flat projection, before everything the frame draws.
constexpr float FrontDepth = 0.999f;
/// Space kept at the view's edges at text scale 1, pixels.
constexpr float Margin = 8.0f;

void Text(GLWindow& window, float x, float y, const char* text) {
    glRasterPos3f(x, y, FrontDepth);
    window.Printf("%s", text);
}
} // namespace

void Scoreboard::Draw(const FrameDescription::StillLines& still, const ScreenText& text,
                      const ScreenLayout& layout, GLWindow& window) {
    const WindowPixels pixels(layout.viewWidth, layout.viewHeight);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    const float scale = layout.textScale;
    const float top = static_cast<float>(layout.viewHeight);
    const float bottom = top - static_cast<float>(layout.scoreboardHeight);
    glColor3fv(BandColour);
    // Filled in wireframe too: an outline would let what is drawn after it show through.
    glPushAttrib(GL_POLYGON_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glBegin(GL_QUADS);
    glVertex3f(0.0f, bottom, FrontDepth);
    glVertex3f(static_cast<float>(layout.viewWidth), bottom, FrontDepth);
    glVertex3f(static_cast<float>(layout.viewWidth), top, FrontDepth);
    glVertex3f(0.0f, top, FrontDepth);
    glEnd();
    glPopAttrib();

    // The scores stand either side of the middle, each side's name outside its score,
    // so the two scores keep their places as names and figures change width.
    const float middle = layout.viewWidth * 0.5f;
    const float largeBaseline = top - 36.0f * scale;
    char left[48];
    char right[48];
    const FrameDescription::StillLines::Side& shownLeft = still.sides[still.turned ? 1 : 0];
    const FrameDescription::StillLines::Side& shownRight = still.sides[still.turned ? 0 : 1];
    // A name is at most NameSize - 1 characters: said so, the compiler sees the lines fit.
    constexpr int NameLength = FrameDescription::StillLines::NameSize - 1;
    std::snprintf(left, sizeof left, "%.*s  %u", NameLength, shownLeft.name, shownLeft.score);
    std::snprintf(right, sizeof right, "%u  %.*s", shownRight.score, NameLength, shownRight.name);
    // Both halves fit either side of the middle where the longer one does, twice over
    // with the colon between: smaller type where it would not.
    const char* longer = std::strlen(left) > std::strlen(right) ? left : right;
    char both[104];
    std::snprintf(both, sizeof both, "%s : %s", longer, longer);
    window.SetTextScale(scale * FittingSize(window, scale, ScreenLayout::LargeText, both,
                                            layout.viewWidth - 2.0f * Margin * scale));
    const float gap = static_cast<float>(window.TextWidth(" : ")) * 0.5f;
    glColor3f(1.0f, 1.0f, 1.0f);
    Text(window, middle - gap - static_cast<float>(window.TextWidth(left)), largeBaseline, left);
    glColor3f(1.0f, 0.85f, 0.2f);
    Text(window, middle - gap, largeBaseline, " : ");
    glColor3f(1.0f, 1.0f, 1.0f);
    Text(window, middle + gap, largeBaseline, right);

    char line[160];
    const char* rules = still.matchRules ? text.matchRulesLine : text.openRulesLine;
    if (still.level != nullptr)
        std::snprintf(line, sizeof line, "%s      Computer: %s", rules, still.level);
    else
        std::snprintf(line, sizeof line, "%s", rules);
    window.SetTextScale(scale *
                        FittingSize(window, scale, 1.0f, line, layout.viewWidth - 2.0f * Margin * scale));
    glColor3f(0.75f, 0.85f, 1.0f);
    Text(window, middle - static_cast<float>(window.TextWidth(line)) * 0.5f, bottom + 10.0f * scale, line);
    window.SetTextScale(scale);
}
