#include "Overlay.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "GLWindow.h"
#include "Report.h"
#include "ScreenLayout.h"
#include "WindowPixels.h"

namespace {
// The overlay's measures in pixels at text scale 1, the window's size the game was laid
// out for: each follows the window's text scale, as the lines follow its line spacing.

/// The least a help line may take where the view is short, as a part of the spacing.
constexpr float MinLineShare = 13.0f / 18.0f;
/// Space above the help's first line and below its last.
constexpr int TopMargin = 50;
constexpr int BottomMargin = 10;
/// The help's left edge in the view.
constexpr int Left = 30;
/// Where the actions start, right of the keys; closer where the view is narrower
/// than WideView.
constexpr int ActionColumn = 190;
constexpr int NarrowActionColumn = 125;
constexpr int WideView = 700;
/// The pause banner's lines' left end, left of the view's middle.
constexpr int BannerLeft = 120;
/// The start-up problems' band, above the view's bottom, and its line's left end.
constexpr int ProblemsBottom = 8;
constexpr int ProblemsLeft = 20;
} // namespace

Overlay::Spacing::Spacing(const GLWindow& window)
    : line(std::max(1, window.LineSpacing())), scale(window.TextScale()) {}

int Overlay::Spacing::operator()(int pixels) const {
    return static_cast<int>(std::lround(static_cast<float>(pixels) * scale));
}

void Overlay::Draw(const FrameDescription& frame, GLWindow& window) {
    const bool problemsLine = StartupProblemCount() > 0 && !frame.anyKeyPressed;
    const bool notice = m_notice[0] != '\0';
    if (!frame.paused && !problemsLine && !notice)
        return;
    m_window = &window;
    const ScreenLayout layout(window.Width(), window.Height());
    const int width = layout.viewWidth;
    const int height = layout.viewHeight;
    const Spacing at(window);

    // Window pixels over the main view, flat and unlit, the picture's depth ignored;
    // every setting is put back afterwards.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_POLYGON_BIT | GL_VIEWPORT_BIT | GL_COLOR_BUFFER_BIT);
    {
        const WindowPixels pixels(width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

        if (frame.helpShown)
            DrawHelp(width, height, at, frame);
        else if (frame.paused)
            DrawPauseBanner(width, height - layout.scoreboardHeight, at, frame);
        if (problemsLine)
            DrawProblemsLine(width, at, *frame.text);
        if (notice && !frame.helpShown)
            DrawNotice(width, height, at);
    }
    glPopAttrib();
    m_window = nullptr;
}

void Overlay::DrawPauseBanner(int width, int below, const Spacing& at, const FrameDescription& frame) {
    const ScreenText& text = *frame.text;
    // Straight under the scoreboard, in the room the layout keeps for it there.
    const int top = below - at.line;
    Backdrop(0, top - 2 * at.line, width, top + at.line, 0.6f);
    const char* title = frame.pausedByFocusLoss ? text.focusPauseTitle : "PAUSED";
    // The title's middle over the view's, the hint's left end under its own.
    const int left = width / 2 - at(BannerLeft);
    Line(1.0f, 1.0f, 0.0f, frame.pausedByFocusLoss ? left : (width - m_window->TextWidth(title)) / 2,
         top - at(4), title);
    Line(1.0f, 1.0f, 1.0f, left, top - at(4) - at.line, text.pauseHint);
}

void Overlay::DrawHelp(int width, int height, const Spacing& at, const FrameDescription& frame) {
    Backdrop(0, 0, width, height, 0.8f);
    // Every line fits the view: actions wrap to its width, and where the rows still
    // need more than its height they move closer together.
    const int top = height - at(TopMargin);
    int lineHeight = at.line;
    const int rows = HelpRows(frame, width, top, at, lineHeight, false);
    const int room = top - at(BottomMargin);
    if (rows > 0 && rows * lineHeight > room)
        lineHeight =
            std::max(static_cast<int>(std::lround(MinLineShare * static_cast<float>(at.line))), room / rows);
    const int used = HelpRows(frame, width, top, at, lineHeight, true);

    const std::size_t problems = StartupProblemCount();
    if (problems == 0)
        return;
    // Straight under the controls.
    const int left = at(Left);
    int y = top - used * lineHeight;
    Line(1.0f, 0.5f, 0.4f, left, y, "Some game files could not be read at start:");
    y -= lineHeight;
    for (std::size_t i = 0; i < problems && y > lineHeight; ++i, y -= lineHeight) {
        if (const char* problem = StartupProblem(i))
            Line(1.0f, 0.8f, 0.7f, left, y, problem);
    }
}

int Overlay::HelpRows(const FrameDescription& frame, int right, int y, const Spacing& at, int lineHeight,
                      bool draw) {
    const ScreenText& text = *frame.text;
    const int left = at(Left);
    right -= left;
    int rows = 0;
    auto next = [&](int taken) {
        rows += taken;
        y -= taken * lineHeight;
    };
    next(Wrapped(1.0f, 1.0f, 0.0f, left, right, y, lineHeight, text.helpTitle, draw));
    next(1);
    for (const char* rule : text.rules)
        next(Wrapped(0.6f, 1.0f, 0.6f, left, right, y, lineHeight, rule, draw));
    next(1);
    // Narrow views give the actions more of the width.
    const int actionColumn = right + left >= at(WideView) ? at(ActionColumn) : at(NarrowActionColumn);
    for (int i = 0; i < text.helpRowCount; ++i) {
        const ScreenText::HelpRow& row = text.helpRows[i];
        // The sound's row tells whether it is on, and how loud; K and the volume keys
        // act even over the help, so the line shows the change at once.
        char state[64] = "";
        if (row.tellsSound) {
            if (m_sound == SoundShown::NoDevice)
                std::snprintf(state, sizeof state, " (none: no audio device)");
            else
                std::snprintf(state, sizeof state, " (%s now, volume %d of %d)",
                              m_sound == SoundShown::On ? "on" : "off", m_volume, m_maxVolume);
        } else if (row.tellsLevel) {
            std::snprintf(state, sizeof state, " (%s now)", frame.computerLevel);
        }
        char action[192];
        std::snprintf(action, sizeof action, "%s%s", row.words, state);
        if (draw)
            Line(1.0f, 1.0f, 0.0f, left, y, row.keys);
        next(Wrapped(1.0f, 1.0f, 1.0f, left + actionColumn, right, y, lineHeight, action, draw));
    }
    return rows;
}

int Overlay::Wrapped(float r, float g, float b, int x, int right, int y, int lineHeight, const char* text,
                     bool draw) {
    // Breaks at the last space that lets a row end left of `right`; a word longer
    // than the row stands alone.
    char row[256];
    int rows = 0;
    const char* rest = text;
    while (*rest != '\0') {
        std::size_t length = 0;
        std::size_t fits = 0;
        for (std::size_t i = 0; rest[i] != '\0' && i + 1 < sizeof row; ++i) {
            row[i] = rest[i];
            row[i + 1] = '\0';
            const bool wordEnds = rest[i + 1] == ' ' || rest[i + 1] == '\0';
            if (!wordEnds)
                continue;
            if (fits > 0 && x + m_window->TextWidth(row) > right)
                break;
            fits = i + 1;
        }
        length = fits > 0 ? fits : std::strlen(rest);
        if (length >= sizeof row)
            length = sizeof row - 1;
        std::memcpy(row, rest, length);
        row[length] = '\0';
        if (draw)
            Line(r, g, b, x, y - rows * lineHeight, row);
        ++rows;
        rest += length;
        while (*rest == ' ')
            ++rest;
    }
    return rows > 0 ? rows : 1;
}

void Overlay::DrawProblemsLine(int width, const Spacing& at, const ScreenText& text) {
    const int bottom = at(ProblemsBottom);
    Backdrop(0, bottom, width, bottom + 2 * at.line, 0.6f);
    Line(1.0f, 0.6f, 0.4f, at(ProblemsLeft), bottom + at.line / 2 + at(2), text.problemsHint);
}

void Overlay::SetNotice(const char* text) {
    std::snprintf(m_notice, sizeof m_notice, "%s", text);
}

void Overlay::DrawNotice(int width, int height, const Spacing& at) {
    const int middle = height / 2;
    Backdrop(0, middle - at.line, width, middle + at.line, 0.7f);
    const int x = std::max(at(ProblemsLeft), (width - m_window->TextWidth(m_notice)) / 2);
    Line(1.0f, 1.0f, 0.6f, x, middle - at.line / 3, m_notice);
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
