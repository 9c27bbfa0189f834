/*
 * Answers whether a point falls on lettering by looking it up in a small bitmap font, so a shader
 * can set text at any scale. Only the seven capitals in the table have shapes; other characters
 * come out blank.
 */
#include "Lettering.h"

#include <cstddef>
#include <cstring>

namespace {

struct Glyph {
    char letter;
    const char* rows[7];
};

const Glyph Font[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'N', {"#...#", "##..#", "##..#", "#.#.#", "#..##", "#..##", "#...#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'V', {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
};

} // namespace

double TextCoverage(const char* text, double x, double y) {
    if (x < 0.0 || y < 0.0 || y >= 7.0) {
        return 0.0;
    }
    const auto column = static_cast<std::size_t>(x);
    const std::size_t letter = column / 6;
    const std::size_t inLetter = column % 6;
    if (letter >= std::strlen(text) || inLetter == 5) {
        return 0.0;
    }
    // Rows are stored top first but y grows upward: y = 0.5 reads row 6, the letter's foot.
    const int row = 6 - static_cast<int>(y);
    for (const Glyph& glyph : Font) {
        if (glyph.letter == text[letter]) {
            return glyph.rows[row][inLetter] == '#' ? 1.0 : 0.0;
        }
    }
    return 0.0;
}

double TextWidth(const char* text) {
    // The last letter has no gap after it, so 8 letters span 47 columns.
    return 6.0 * std::strlen(text) - 1.0;
}
