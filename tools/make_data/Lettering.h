#pragma once

// Lettering: a 5 x 7 block font for the few letters the board's name needs.

/// 1 where `text`, set in cells of 1 x 1 with one blank column between letters, covers
/// the point (x, y); the text's lower left corner is at the origin and it is 7 high.
double TextCoverage(const char* text, double x, double y);
double TextWidth(const char* text);
