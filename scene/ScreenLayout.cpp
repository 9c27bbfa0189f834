#include "ScreenLayout.h"

#include <algorithm>
#include <cmath>

namespace {
/// At scale 1: the scoreboard's large line and the line under it with their margins,
/// and the pause banner's two lines with theirs.
constexpr float ScoreboardDesignHeight = 66.0f;
constexpr float BannerDesignHeight = 60.0f;

float TextScaleFor(int width, int height) {
    const float fit = std::min(static_cast<float>(width) / ScreenLayout::DesignWidth,
                               static_cast<float>(height) / ScreenLayout::DesignHeight);
    // The smallest text down to the smallest window asked for; in a window smaller
    // still, which a bare X server allows, it shrinks with the window so that
    // everything keeps its place.
    const float below = std::min({1.0f, static_cast<float>(width) / ScreenLayout::SmallestWidth,
                                  static_cast<float>(height) / ScreenLayout::SmallestHeight});
    return std::max(fit, ScreenLayout::MinTextScale * below);
}

int PanelWidthFor(int width, int height, float textScale) {
    const int panel = static_cast<int>(std::lround(ScreenLayout::PanelDesignWidth * textScale));
    const bool fits =
        height >= ScreenLayout::SmallestHeight &&
        static_cast<float>(width - panel) >= ScreenLayout::PanelViewShape * static_cast<float>(height);
    return fits ? panel : 0;
}
} // namespace

ScreenLayout::ScreenLayout(int width_, int height_)
    : width(std::max(1, width_)), height(std::max(1, height_)), textScale(TextScaleFor(width, height)),
      panelWidth(PanelWidthFor(width, height, textScale)), viewWidth(std::max(1, width - panelWidth)),
      viewHeight(height), scoreboardHeight(static_cast<int>(std::lround(ScoreboardDesignHeight * textScale))),
      bannerHeight(static_cast<int>(std::lround(BannerDesignHeight * textScale))) {}
