#include "KeyCodes.h"

#include <GL/freeglut.h>

static_assert(SpecialKeyBase + GLUT_KEY_F1 == KeyF1, "F1 reaches the game as the code it looks for");
static_assert(SpecialKeyBase + GLUT_KEY_LEFT == KeyLeft && SpecialKeyBase + GLUT_KEY_UP == KeyUp &&
                  SpecialKeyBase + GLUT_KEY_RIGHT == KeyRight && SpecialKeyBase + GLUT_KEY_DOWN == KeyDown,
              "the arrows reach the game as the codes it looks for");

namespace {

/// The US layout's shifted digit row, indexed by the digit it sits on.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

int DigitUnderShiftedSymbol(unsigned char character) {
    for (int digit = 0; digit < 10; ++digit) {
        if (kShiftedDigits[digit] == character) {
            return '0' + digit;
        }
    }
    return -1;
}

/// Xlib turns Ctrl+2..Ctrl+8 into NUL, ESC..US and DEL; this undoes it. Ctrl+Escape
/// (also 27) is therefore read as Ctrl+3: with a control key held the digit is the
/// likelier key, and the game only acts on a plain Escape anyway.
int DigitUnderControlCode(unsigned char character) {
    if (character == 0) {
        return '2';
    }
    if (character >= 27 && character <= 31) {
        return '3' + (character - 27);
    }
    if (character == 127) {
        return '8';
    }
    return -1;
}

} // namespace

int KeyCodes::FromCharacter(unsigned char character, int modifiers) {
    if (character >= 'a' && character <= 'z') {
        return character - 'a' + 'A';
    }
    if ((modifiers & GLUT_ACTIVE_CTRL) != 0) {
        // Ctrl+A..Ctrl+Z arrive as the control codes 1..26.
        if (character >= 1 && character <= 26) {
            return 'A' + character - 1;
        }
        const int digit = DigitUnderControlCode(character);
        if (digit >= 0) {
            return digit;
        }
    }
    if ((modifiers & GLUT_ACTIVE_SHIFT) != 0) {
        // Only with Shift held: the keypad's own '*' and '(' are not digits.
        const int digit = DigitUnderShiftedSymbol(character);
        if (digit >= 0) {
            return digit;
        }
    }
    return character;
}
