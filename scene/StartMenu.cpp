/*
 * Lays out and paints the menu box near the lower left corner of the main view, and tells which
 * item lies under a point. The box is sized from the window's line spacing and the width of the
 * two hints, so it follows the text scale. Drawing and hit testing both take an item's place from
 * RowBottom, so they agree as long as their layouts are built from the same texts and text
 * metrics. Draw builds its layout anew in each frame that shows the menu and puts back the OpenGL
 * state it changes.
 */
#include "StartMenu.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>

#include "GLWindow.h"
#include "ScreenLayout.h"
#include "WindowPixels.h"

namespace {
/// Rows: the title, the items, then the two hints.
constexpr int HintRows = 2;
constexpr int Rows = 1 + MenuItemCount + HintRows;
/// The narrowest box and where the values start, in line spacings.
constexpr int MinWidthInLines = 14;
constexpr int ValueColumnInLines = 6;

/// The row of `item` counted from the box's top, the title being row 0.
int RowFromTop(MenuItem item) {
    return 1 + static_cast<int>(item);
}

void Text(GLWindow& window, float r, float g, float b, int x, int y, const char* text) {
    // The colour goes first: the raster position latches it.
    glColor3f(r, g, b);
    glRasterPos2i(x, y);
    // Passed through "%s" so that a percent sign in the text prints as it stands.
    window.Printf("%s", text);
}

void Band(int x0, int y0, int x1, int y1, float r, float g, float b, float alpha) {
    glColor4f(r, g, b, alpha);
    glRecti(x0, y0, x1, y1);
}
} // namespace

StartMenuLayout::StartMenuLayout(const GLWindow& window, const ScreenText& text) {
    // At least 1, so that no row has zero height. A spacing of 16 gives rows of 20, a padding of 8
    // and a bottom edge at 48.
    const int line = std::max(1, window.LineSpacing());
    rowHeight = line + line / 4;
    padding = line / 2;
    const int widest = std::max(window.TextWidth(text.menuMoveHint), window.TextWidth(text.menuActHint));
    const int width = std::max(MinWidthInLines * line, widest + 2 * padding);
    // Left of the board and below it, clear of the bottom line the start-up's problems take.
    left = line;
    right = left + width;
    bottom = 3 * line;
    top = bottom + Rows * rowHeight + 2 * padding;
}

int StartMenuLayout::RowBottom(MenuItem item) const {
    return top - padding - (RowFromTop(item) + 1) * rowHeight;
}

// Takes y upwards from the bottom, as the layout does. The ranges are half open, so a point on the
// edge between two rows belongs to the upper one; the title, the hints and the padding give -1.
int StartMenuLayout::ItemAt(int x, int y) const {
    if (x < left || x >= right)
        return -1;
    for (int i = 0; i < MenuItemCount; ++i) {
        const int rowBottom = RowBottom(static_cast<MenuItem>(i));
        if (y >= rowBottom && y < rowBottom + rowHeight)
            return i;
    }
    return -1;
}

void StartMenu::Draw(const FrameDescription& frame, GLWindow& window) const {
    if (!frame.menuShown)
        return;
    const ScreenText& text = *frame.text;
    const StartMenuLayout layout(window, text);
    const ScreenLayout screen(window.Width(), window.Height());
    const int line = std::max(1, window.LineSpacing());
    // The text stands a little above its row's bottom edge, as centred in the row.
    const int baseline = (layout.rowHeight - line) / 2 + line / 4;
    const int textLeft = layout.left + layout.padding;
    const int valueLeft = textLeft + ValueColumnInLines * line;

    // The blend function needs the colour buffer bit, as the enable bit saves only the switches.
    // The inner block ends the life of `pixels` before the attributes are popped.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_POLYGON_BIT | GL_VIEWPORT_BIT | GL_COLOR_BUFFER_BIT);
    {
        const WindowPixels pixels(screen.viewWidth, screen.viewHeight);
        // With no depth test the order of drawing decides: box, selection band, then text.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        Band(layout.left, layout.bottom, layout.right, layout.top, 0.0f, 0.0f, 0.0f, 0.7f);
        const int selectedBottom = layout.RowBottom(frame.menuSelection);
        Band(layout.left, selectedBottom, layout.right, selectedBottom + layout.rowHeight, 0.3f, 0.3f, 0.6f,
             0.8f);

        Text(window, 1.0f, 1.0f, 0.0f, textLeft, layout.top - layout.padding - layout.rowHeight + baseline,
             text.menuTitle);
        char volume[48];
        std::snprintf(volume, sizeof volume, "%d of %d%s", m_volume, m_maxVolume, m_soundOn ? "" : " (off)");
        struct Row {
            const char* label;
            const char* value;
            bool used;
        };
        // Indexed by MenuItem's value, so the order here must follow that enumeration. `volume` is
        // only pointed to and must outlive the rows.
        const Row rows[MenuItemCount] = {
            {"Players", frame.menuPlayersUsed ? (frame.table.twoPlayers ? "2" : "1") : "2 (network)",
             frame.menuPlayersUsed},
            {"Computer", frame.menuLevelUsed ? frame.computerLevel : "not used", frame.menuLevelUsed},
            {"Rules", frame.rules, true},
            {"Volume", volume, true},
            {text.menuStart, "", true},
        };
        for (int i = 0; i < MenuItemCount; ++i) {
            const MenuItem item = static_cast<MenuItem>(i);
            const int y = layout.RowBottom(item) + baseline;
            const float shade = rows[i].used ? 1.0f : 0.5f;
            const bool selected = item == frame.menuSelection;
            // The selected label is neutral white and the others are yellowish; an unused row has
            // every component halved.
            Text(window, shade, shade, selected ? shade : 0.8f * shade, textLeft, y, rows[i].label);
            Text(window, 0.6f * shade, shade, 0.6f * shade, valueLeft, y, rows[i].value);
        }
        // The last item's bottom edge is the top of the first hint's row.
        const int hintsTop = layout.RowBottom(static_cast<MenuItem>(MenuItemCount - 1));
        Text(window, 0.8f, 0.8f, 0.8f, textLeft, hintsTop - layout.rowHeight + baseline, text.menuMoveHint);
        Text(window, 0.8f, 0.8f, 0.8f, textLeft, hintsTop - 2 * layout.rowHeight + baseline,
             text.menuActHint);
    }
    glPopAttrib();
}
