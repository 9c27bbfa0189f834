/*
 * Tries the layout's sizes in their listed order and stops at the first that fits, measuring with
 * the window's own text scale.
 */
#include "TextFit.h"

#include "GLWindow.h"
#include "ScreenLayout.h"

float FittingSize(GLWindow& window, float scale, float own, const char* text, float room) {
    float size = own;
    for (const float step : ScreenLayout::TextSizes) {
        if (step > own)
            continue;
        size = step;
        window.SetTextScale(scale * size);
        if (static_cast<float>(window.TextWidth(text)) <= room)
            break;
    }
    window.SetTextScale(scale * size);
    const float width = static_cast<float>(window.TextWidth(text));
    // Still too wide: 120 pixels in a room of 90 turns size 0.5 into 0.375.
    if (width > room && width > 0.0f)
        size *= room / width;
    window.SetTextScale(scale);
    return size;
}
