#include "Overlay.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "GLWindow.h"
#include "Report.h"
#include "StatusPanel.h"
#include "WindowPixels.h"

namespace {
/// The overlay covers the main view beside the panel.
constexpr int PanelWidth = StatusPanel::Width;
/// Height of a line of the bitmap font with its spacing, pixels.
constexpr int LineHeight = 18;
/// Fewest pixels a help line may take where the view is short.
constexpr int MinLineHeight = 13;
/// Space above the help's first line and below its last, pixels.
constexpr int TopMargin = 50;
constexpr int BottomMargin = 10;
/// The help's left edge in the view, pixels.
constexpr int Left = 30;
/// Where the actions start, right of the keys; closer where the view is narrower
/// than WideView.
constexpr int ActionColumn = 190;
constexpr int NarrowActionColumn = 125;
constexpr int WideView = 700;
} // namespace

void Overlay::Draw(const FrameDescription& frame, GLWindow& window) {
    const bool problemsLine = StartupProblemCount() > 0 && !frame.anyKeyPressed;
    if (!frame.paused && !problemsLine)
        return;
    m_window = &window;
    const int width = std::max(1, window.Width() - PanelWidth);
    const int height = window.Height();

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
            DrawHelp(width, height, frame);
        else if (frame.paused)
            DrawPauseBanner(width, height, frame);
        if (problemsLine)
            DrawProblemsLine(width, *frame.text);
    }
    glPopAttrib();
    m_window = nullptr;
}

void Overlay::DrawPauseBanner(int width, int height, const FrameDescription& frame) {
    const ScreenText& text = *frame.text;
    const int top = height - 40;
    Backdrop(0, top - 2 * LineHeight, width, top + LineHeight, 0.6f);
    if (frame.pausedByFocusLoss)
        Line(1.0f, 1.0f, 0.0f, width / 2 - 120, top - 4, text.focusPauseTitle);
    else
        Line(1.0f, 1.0f, 0.0f, width / 2 - 28, top - 4, "PAUSED");
    Line(1.0f, 1.0f, 1.0f, width / 2 - 120, top - 4 - LineHeight, text.pauseHint);
}

void Overlay::DrawHelp(int width, int height, const FrameDescription& frame) {
    Backdrop(0, 0, width, height, 0.8f);
    // Every line fits the view: actions wrap to its width, and where the rows still
    // need more than its height they move closer together.
    const int top = height - TopMargin;
    int lineHeight = LineHeight;
    const int rows = HelpRows(frame, width, top, lineHeight, false);
    const int room = top - BottomMargin;
    if (rows > 0 && rows * lineHeight > room)
        lineHeight = std::max(MinLineHeight, room / rows);
    const int used = HelpRows(frame, width, top, lineHeight, true);

    const std::size_t problems = StartupProblemCount();
    if (problems == 0)
        return;
    // Straight under the controls.
    int y = top - used * lineHeight;
    Line(1.0f, 0.5f, 0.4f, Left, y, "Some game files could not be read at start:");
    y -= lineHeight;
    for (std::size_t i = 0; i < problems && y > lineHeight; ++i, y -= lineHeight) {
        if (const char* problem = StartupProblem(i))
            Line(1.0f, 0.8f, 0.7f, Left, y, problem);
    }
}

int Overlay::HelpRows(const FrameDescription& frame, int right, int y, int lineHeight, bool draw) {
    const ScreenText& text = *frame.text;
    right -= Left;
    int rows = 0;
    auto next = [&](int taken) {
        rows += taken;
        y -= taken * lineHeight;
    };
    next(Wrapped(1.0f, 1.0f, 0.0f, Left, right, y, lineHeight, text.helpTitle, draw));
    next(1);
    for (const char* rule : text.rules)
        next(Wrapped(0.6f, 1.0f, 0.6f, Left, right, y, lineHeight, rule, draw));
    next(1);
    // Narrow views give the actions more of the width.
    const int actionColumn = right + Left >= WideView ? ActionColumn : NarrowActionColumn;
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
            Line(1.0f, 1.0f, 0.0f, Left, y, row.keys);
        next(Wrapped(1.0f, 1.0f, 1.0f, Left + actionColumn, right, y, lineHeight, action, draw));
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

void Overlay::DrawProblemsLine(int width, const ScreenText& text) {
    Backdrop(0, 8, width, 8 + 2 * LineHeight, 0.6f);
    Line(1.0f, 0.6f, 0.4f, 20, 8 + LineHeight / 2 + 2, text.problemsHint);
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
