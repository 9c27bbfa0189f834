#pragma once

#include "Frame.h"

/// The screen's words that name keys and levels, made from the table of controls on
/// first use and held for the run; the frame description points at them.
const ScreenText& TheScreenText();
