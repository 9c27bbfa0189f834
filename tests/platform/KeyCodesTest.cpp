/*
 * Checks how characters and special keys, as GLUT reports them, are turned into the integer codes
 * the game looks up. FromCharacter needs the modifiers as well as the character, since Ctrl turns
 * letters and some digits into control characters. FromSpecial moves its keys past 255, so the two
 * sets of codes cannot meet.
 */
#include "KeyCodes.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

namespace {

// One key press as GLUT reports it, with the code it must become; what is printed on failure.
struct KeyCase {
    const char* what;
    unsigned char character;
    int modifiers;
    int code;
};

const int kShift = GLUT_ACTIVE_SHIFT;
const int kCtrl = GLUT_ACTIVE_CTRL;

TEST(KeyCodes, CharactersBecomeTheGamesCodes) {
    // Ctrl+A arrives as 1 and must become 65, which is 64 + 1. The modifiers settle the ambiguous
    // ones: 27 is Escape without Ctrl but the 3 key with it, and 127 is Delete without Ctrl but
    // the 8 key with it.
    const KeyCase cases[] = {
        {"a", 'a', 0, 'A'},
        {"shifted A", 'A', kShift, 'A'},
        {"caps-locked A", 'A', 0, 'A'},
        {"z", 'z', 0, 'Z'},
        {"ctrl+a arrives as 1", 1, kCtrl, 'A'},
        {"ctrl+z arrives as 26", 26, kCtrl, 'Z'},
        {"ctrl+shift+b", 2, kCtrl | kShift, 'B'},
        {"1", '1', 0, '1'},
        {"shifted 1", '!', kShift, '1'},
        {"shifted 2", '@', kShift, '2'},
        {"shifted 9", '(', kShift, '9'},
        {"shifted 0", ')', kShift, '0'},
        {"ctrl+1", '1', kCtrl, '1'},
        {"ctrl+2 arrives as NUL", 0, kCtrl, '2'},
        {"ctrl+3 arrives as ESC", 27, kCtrl, '3'},
        {"ctrl+7 arrives as US", 31, kCtrl, '7'},
        {"ctrl+8 arrives as DEL", 127, kCtrl, '8'},
        {"escape", 27, 0, 27},
        {"shifted escape", 27, kShift, 27},
        {"keypad star is no digit", '*', 0, '*'},
        {"enter", 13, 0, 13},
        {"tab", 9, 0, 9},
        {"space", ' ', 0, ' '},
        {"comma", ',', 0, ','},
        {"backspace", 8, 0, 8},
        {"delete", 127, 0, 127},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(KeyCodes::FromCharacter(c.character, c.modifiers), c.code) << c.what;
    }
}

TEST(KeyCodes, NoCharacterLandsOnALowerCaseLetter) {
    // The game lower-cases codes before its lookup, so a code of 97..122 would
    // act as a letter key it is not.
    const int modifierSets[] = {0, kShift, kCtrl, kCtrl | kShift, GLUT_ACTIVE_ALT};
    for (int modifiers : modifierSets) {
        // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop
        // would not end.
        for (int c = 0; c < 256; ++c) {
            const int code = KeyCodes::FromCharacter(static_cast<unsigned char>(c), modifiers);
            EXPECT_FALSE(code >= 'a' && code <= 'z') << c << " with modifiers " << modifiers;
        }
    }
}

TEST(KeyCodes, SpecialKeysStayOutsideTheCharacterRange) {
    // F1 is freeglut's 1 and Left is 100 ('d'): neither may reach the game as that code.
    EXPECT_EQ(KeyCodes::FromSpecial(GLUT_KEY_F1), 256 + GLUT_KEY_F1);
    EXPECT_EQ(KeyCodes::FromSpecial(GLUT_KEY_LEFT), 256 + GLUT_KEY_LEFT);
    // A sample of function, arrow, editing, lock and modifier keys, with left and right variants
    // among them.
    const int specials[] = {GLUT_KEY_F1,    GLUT_KEY_F12,    GLUT_KEY_LEFT,    GLUT_KEY_UP,
                            GLUT_KEY_RIGHT, GLUT_KEY_DOWN,   GLUT_KEY_PAGE_UP, GLUT_KEY_PAGE_DOWN,
                            GLUT_KEY_HOME,  GLUT_KEY_END,    GLUT_KEY_INSERT,  GLUT_KEY_NUM_LOCK,
                            GLUT_KEY_BEGIN, GLUT_KEY_DELETE, GLUT_KEY_SHIFT_L, GLUT_KEY_CTRL_R,
                            GLUT_KEY_ALT_L, GLUT_KEY_SUPER_R};
    for (int key : specials) {
        EXPECT_GT(KeyCodes::FromSpecial(key), 255) << key;
    }
}

} // namespace
