#pragma once

#include "InputEvent.h"

/// Turns what freeglut reports for a key into the key code the game's OnKeyboard
/// expects: letters as their upper-case codes (65..90), digits as '0'..'9' (48..57),
/// Escape 27. Freeglut's special keys (arrows, F1..F12, Home, keypad specials,
/// modifiers) become 256 + their freeglut code, outside 0..255, so no table keyed
/// on character codes can mistake F1 for a letter.
class KeyCodes {
public:
    /// First code of the special keys; everything at or above it is not a character.
    static constexpr int SpecialBase = SpecialKeyBase;

    /// `character` as freeglut's keyboard callback gives it, `modifiers` the
    /// GLUT_ACTIVE_SHIFT / GLUT_ACTIVE_CTRL / GLUT_ACTIVE_ALT bits held with it.
    static int FromCharacter(unsigned char character, int modifiers);
    /// `key` as freeglut's special callback gives it (GLUT_KEY_F1, GLUT_KEY_LEFT ...).
    static int FromSpecial(int key) { return SpecialBase + key; }
};
