#pragma once

#include <cstdint>

#include "InputEvent.h"
#include "Puck.h"
#include "MenuItems.h"
#include "Vector3.h"

class SceneGeometry;

/// Flippers on the board, and point lights the keys switch.
constexpr int FlipperCount = 4;
constexpr int LightCount = 4;

/// What the lines over the board need from earlier ticks. Counted in played ticks, so
/// a frame that draws the last of several ticks due at once still shows a goal scored
/// in an earlier one, and a pause holds the lines as they are.
struct MatchMemory {
    /// Ticks played (paused ones not counted).
    unsigned long ticks = 0;
    /// The side that scored last, 0 the computer, 1 the user; -1 before any goal.
    int lastGoalSide = -1;
    /// The tick (of `ticks`) in which it scored.
    unsigned long lastGoalTick = 0;
    /// The side whose score became the winning one first since the scores were last
    /// reset; -1 while neither has won.
    int firstWinner = -1;
    /// The last tick (of `ticks`) in which a puck was served again because no flipper
    /// had reached it; 0 for none yet.
    unsigned long lastReserveTick = 0;
    /// The controller last plugged in or out, -1 for none yet; whether it was plugged
    /// in; the tick (of `ticks`) it happened in.
    int padChanged = -1;
    bool padConnected = false;
    unsigned long padChangeTick = 0;
};

/// The words on the screen that name keys, made once from the table of controls, so
/// they always name what the keys do; the help's level row lists the levels as the
/// table words it, and a game test holds that to the list of levels.
struct ScreenText {
    static constexpr int LineSize = 96;
    static constexpr int RuleCount = 3;
    static constexpr int RuleSize = 320;
    static constexpr int MaxHelpRows = 32;

    /// One row of the help: its keys and, in the player's words, what they do.
    struct HelpRow {
        char keys[LineSize];
        const char* words;
        /// The row tells whether the sound is on and how loud, or the computer's level.
        bool tellsSound;
        bool tellsLevel;
    };

    /// The start prompt: its key line and its help line.
    char startKey[LineSize];
    char startHelp[LineSize];
    /// The pause banner's line under PAUSED.
    char pauseHint[LineSize];
    /// The pause banner's first line in place of PAUSED when the window lost the focus.
    const char* focusPauseTitle;
    /// The scoreboard's line under the scores: the rules played.
    char matchRulesLine[LineSize];
    char openRulesLine[LineSize];
    /// The line that points at the help when some file could not be read.
    char problemsHint[LineSize];
    /// The board's labels: the user's two flippers, the far end as the computer's, and
    /// with two players each of player 2's flippers with its key.
    const char* leftButtonLabel;
    const char* rightButtonLabel;
    const char* computerLabel;
    const char* firstPlayerLabel;
    /// The end of the other machine's player, between two machines.
    const char* otherPlayerLabel;
    char secondPlayerNearLabel[LineSize];
    char secondPlayerFarLabel[LineSize];
    /// The panel's winner line after the winner's name.
    char winnerReset[LineSize];
    /// The lines over the board: after a win, and while no puck is in play.
    char newMatch[LineSize];
    char serve[LineSize];
    /// Under match rules: how to start again after a win, the serve's count after its
    /// seconds, and why a puck was just served again.
    char newMatchByServe[LineSize];
    char serveCount[LineSize];
    char reserved[LineSize];
    /// A controller plugged in (it plays the end named) and pulled out, by its slot.
    char padConnected[PadSlots][LineSize];
    char padDisconnected[PadSlots][LineSize];
    /// The start menu: its title, the hints under its items naming the keys, and
    /// the word its Start item shows with the key that also starts.
    const char* menuTitle;
    char menuMoveHint[LineSize];
    char menuActHint[LineSize];
    char menuStart[LineSize];
    /// The help: its title, the rules and a row per control.
    char helpTitle[LineSize];
    char rules[RuleCount][RuleSize];
    HelpRow helpRows[MaxHelpRows];
    int helpRowCount;
};

/// Everything one frame draws, filled from the started game by play/ (Game::Describe)
/// before each frame: the renderer's only view of the game. Plain values, held in place, so
/// filling it allocates nothing. The parts the kept pictures of the scenery depend on
/// are plain structs that the game clears whole, padding too, before filling them, and
/// that the scenery cache compares byte for byte: a field added to one of them takes
/// part in the comparison with no list to update.
struct FrameDescription {
    /// What the room's picture depends on: the camera, the intro's translation, the
    /// lights, the switches that change how everything is drawn, the start prompt.
    struct Room {
        float viewY;
        float viewZ;
        /// Scene tilt about x, degrees.
        float pitch;
        /// The intro glide's translation, zero when it is not made.
        float introY;
        float introZ;
        bool introShown;
        bool lightsOn[LightCount];
        bool wireframe;
        bool blendTextures;
        /// Play has not started: the start prompt shows.
        bool startPrompt;
    };
    /// What the table's part of the scenery adds: the table's turn, follow mode's turn
    /// and translation (zero when it is not made), the labels.
    struct Table {
        /// Table turn about y, degrees.
        float yaw;
        float followX;
        float followZ;
        bool followed;
        /// The board's labels name the two players.
        bool twoPlayers;
        /// Between two machines, the end this machine's player plays (0 the left, 1 the
        /// right): their buttons are labelled there, and the other end is the other
        /// player's. -1 on one machine.
        signed char networkSide;
    };
    /// The panel's still lines: the values that change only with a flipper's strength,
    /// a score or a win.
    struct StillLines {
        static constexpr int NameSize = 16;
        struct Side {
            char name[NameSize];
            std::uint32_t score;
            /// The winner line, as it stood before the tick refreshed the flags.
            bool won;
        };
        float flipperForce[FlipperCount];
        Side sides[2];
        /// The scoreboard's rules line: match rules, or open play.
        bool matchRules;
        /// The computer's level as the scoreboard names it; null with two players.
        const char* level;
        /// The player looks from the left end, which shows on the right: the
        /// scoreboard names the sides as they show.
        bool turned;
    };

    /// A puck where the tick saw it: after its move, before its collisions.
    struct PuckPose {
        /// In play and on the table when its update ran.
        bool shown;
        float x;
        float y;
        float z;
        /// Degrees about y.
        float spinAngle;
        float radius;
        float height;
    };
    /// A flipper at its pivot, turned by its stroke and its fixed turn, with its bar's
    /// outline.
    struct FlipperPose {
        float x;
        float y;
        float z;
        float angle;
        float yaw;
        Vector3 normals[8];
        Vector3 corners[8];
    };

    Room room;
    Table table;
    StillLines still;
    /// The room's and the board's shapes, which never change.
    const SceneGeometry* scene;
    PuckPose pucks[MaxPucks];
    FlipperPose flippers[FlipperCount];

    /// The panel's moving lines: the first puck's step and speed as stored, and the
    /// computer's level where it is not the usual one and the computer plays (null then).
    float firstPuckStep;
    float firstPuckSpeed;
    const char* unusualLevel;

    /// The lines over the board: what earlier ticks did, whether the side that won
    /// first still has the winning score, and whether play waits for a serve.
    MatchMemory match;
    bool winnerHolds;
    /// The side the win line names while it holds.
    int winner;
    /// Open rules: play has started and every puck in play has gone into a goal, or
    /// none is in play.
    bool waitingForServe;
    /// Match rules are played: a win ends the match and serves come by themselves.
    bool matchRules;
    /// Whole seconds (rounded up) until a serve comes by itself; 0 while none is counted.
    int serveCountdownSeconds;

    /// The overlay: the pause, the help, whether some key has been pressed since the
    /// start, and the computer's level as the help names it.
    bool paused;
    /// The pause is the window's losing the focus: the banner says so.
    bool pausedByFocusLoss;
    bool helpShown;
    bool anyKeyPressed;
    const char* computerLevel;

    /// The start menu: whether it shows, its selected item, whether the computer's
    /// level is used (not with two players), and the rules' word. The players and the
    /// level it shows are the ones above.
    bool menuShown;
    MenuItem menuSelection;
    bool menuLevelUsed;
    /// The players are a choice: not between two machines, where two always play.
    bool menuPlayersUsed;
    const char* rules;

    /// The words that name keys and levels.
    const ScreenText* text;
};
