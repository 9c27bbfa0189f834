#include "ScreenLayout.h"

#include <algorithm>

#include "StatusPanel.h"

ScreenLayout::ScreenLayout(int width_, int height_)
    : width(std::max(1, width_)), height(std::max(1, height_)),
      textScale(std::min(static_cast<float>(width) / DesignWidth, static_cast<float>(height) / DesignHeight)),
      panelWidth(StatusPanel::Width), viewWidth(std::max(1, width - panelWidth)), viewHeight(height) {}
