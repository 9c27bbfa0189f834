// How a window of each size is shared out: the text's scale, the panel beside the view
// or folded away, and room for the scoreboard, the pause banner and the match lines
// above the board.

#include <gtest/gtest.h>

#include "ScreenLayout.h"

namespace {

TEST(ScreenLayout, TextFollowsTheWindowAndThePanelFoldsAwayInSmallWindows) {
    struct Case {
        int width, height;
        float textScale;
        int panelWidth;
    };
    const Case cases[] = {
        {1000, 800, 1.0f, 200},   // the design size reads as it always has
        {1920, 1080, 1.35f, 270}, // full screen: larger by 1080 / 800
        {1366, 768, 0.96f, 192},  // a laptop's screen
        {2000, 800, 1.0f, 200},   // wider only: the height holds the text
        {799, 800, 0.799f, 160},  // the view beside the panel still 3/4 as wide as high
        {700, 800, 0.7f, 0},      // not: the panel folds away
        {480, 360, 0.7f, 140},    // the size the game asks the desktop for at least
        {1900, 359, 0.698f, 0},   // lower than that: the panel's rows would crowd
        {300, 1000, 0.4375f, 0},  // narrower than the hint: the text shrinks with the width
        {160, 120, 0.2333f, 0},   // a bare X server does not hold to the hint
    };
    for (const Case& c : cases) {
        const ScreenLayout layout(c.width, c.height);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_NEAR(layout.textScale, c.textScale, 1e-4f);
        EXPECT_EQ(layout.panelWidth, c.panelWidth);
        EXPECT_EQ(layout.viewWidth + layout.panelWidth, std::max(1, c.width));
        EXPECT_GE(layout.viewWidth, 1);
        EXPECT_EQ(layout.viewHeight, std::max(1, c.height));
    }
}

TEST(ScreenLayout, TheScoreboardAndTheBannerLeaveTheBoardMostOfTheView) {
    // Down to the smallest size asked for, the bands at the top take at most a third
    // of the view's height, so the match lines and the board keep the rest.
    for (const auto& size : {std::pair{1000, 800}, {1920, 1080}, {1366, 768}, {800, 480}, {480, 360}}) {
        const ScreenLayout layout(size.first, size.second);
        SCOPED_TRACE(testing::Message() << size.first << "x" << size.second);
        EXPECT_LE(3 * (layout.scoreboardHeight + layout.bannerHeight), layout.viewHeight);
    }
}

} // namespace
