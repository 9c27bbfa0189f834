#pragma once

#include "Frame.h"
#include "ScreenLayout.h"

class GLWindow;

/// The band across the top of the main view that a player looks at for the match:
/// each side's name and score in large type, and under them the rules and, when the
/// computer plays, its level. It changes only with the panel's still lines, so it is
/// drawn with them into the kept picture of the scenery; it is opaque and stands at
/// the front, so the picture is the same whether it goes before the table or after.
namespace Scoreboard {

/// The colour of the scoreboard's band, and of the match lines' backing: dark, so any
/// text over it reads, and opaque, so nothing behind it shows through.
constexpr float BandColour[3] = {0.04f, 0.05f, 0.10f};

void Draw(const FrameDescription::StillLines& still, const ScreenText& text, const ScreenLayout& layout,
          GLWindow& window);

} // namespace Scoreboard
