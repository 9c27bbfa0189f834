#pragma once

#include <cstdint>

#include "Game.h"

/// Scripted players that stand for people at the table. They look at the game only as
/// a person sees it, where the pucks are and where they went since the last look, and play only
/// through Game::OnInput with the events a person's mouse or keys send, so the game
/// cannot tell them from a person. Everything they do follows from their seed: no
/// clock, no device randomness, so a match replays exactly.

/// The end a scripted player guards.
enum class TableEnd : unsigned char {
    Right, ///< the user's, high x: the left and right mouse buttons (flippers 1 and 4)
    Left,  ///< player 2's, low x, in a two-player game: Q and W (flippers 2 and 3)
};

/// How a person reacts, in ticks of the game's 60 a second.
struct Reflexes {
    /// The player acts on what it saw this long ago, judging where a puck will be by
    /// then from how it was moving.
    int reactionTicks;
    /// Its click comes up to this much sooner or later than the reaction says.
    int jitterTicks;
    /// One click in this many goes to the other flipper's button; 0 for never.
    int wrongButtonOneIn;
};

/// Acts on what it saw about 200 ms earlier, timing off by about 67 ms, the wrong
/// button one time in twenty.
constexpr Reflexes SteadyReflexes{12, 4, 20};
/// About 250 ms, 117 ms, one time in eight.
constexpr Reflexes NoviceReflexes{15, 7, 8};

/// The random clicker's pace: about one click in this many ticks.
constexpr int RandomClickOneInTicks = 16;

/// A small deterministic generator (xorshift64*), so a seed plays the same everywhere.
class ScriptRandom {
public:
    explicit ScriptRandom(std::uint64_t seed);
    std::uint64_t Next();
    /// 0 to `count` - 1.
    int Below(int count);
    /// True one time in `count`; never for 0.
    bool OneIn(int count);

private:
    std::uint64_t m_state;
};

class ScriptedPlayer {
public:
    /// Clicks the button of a flipper that a puck comes within reach of, as `reflexes` say.
    static ScriptedPlayer Reacting(TableEnd end, const Reflexes& reflexes, std::uint64_t seed);
    /// Clicks one of its two buttons at random, about once in `oneInTicks` ticks.
    static ScriptedPlayer RandomClicker(TableEnd end, int oneInTicks, std::uint64_t seed);
    /// Never touches anything.
    static ScriptedPlayer Idle(TableEnd end);

    /// Looks at the game as the last tick left it and sends this tick's input.
    void BeforeTick(Game& game);

    /// The clicks sent so far.
    int Clicks() const { return m_clicks; }

    /// A person whose reaction is longer than this is not modelled.
    static constexpr int MaxReactionTicks = 60;
    /// A puck that stays within reach is clicked at again after this long.
    static constexpr int RepeatTicks = 30;

private:
    enum class Kind : unsigned char { Idle, Reacting, Random };
    ScriptedPlayer(Kind kind, TableEnd end, const Reflexes& reflexes, int oneInTicks, std::uint64_t seed);

    /// Side 0 is the end's +z flipper, 1 its -z one.
    void Click(Game& game, int side);
    void React(Game& game);

    Kind m_kind;
    TableEnd m_end;
    Reflexes m_reflexes;
    int m_oneInTicks;
    ScriptRandom m_random;
    int m_tick = 0;
    int m_clicks = 0;
    /// Where it last saw each puck, to judge its motion; false for a puck it did not see.
    bool m_puckSeen[MaxPucks] = {};
    float m_lastX[MaxPucks] = {};
    float m_lastZ[MaxPucks] = {};
    /// What it saw each tick, a bit a side: a puck that would be within reach of that
    /// side's flipper by the time the player acts.
    unsigned char m_seen[MaxReactionTicks + 1] = {};
    /// The tick of the click each side waits to make, -1 for none.
    int m_clickAt[2] = {-1, -1};
    /// Ticks since a puck was last taken as coming within reach of each side.
    int m_sinceNoticed[2] = {RepeatTicks, RepeatTicks};
};

/// The goals of one match, the computer's (or player 2's) end and the user's.
struct MatchScore {
    unsigned left = 0;
    unsigned right = 0;
    int ticks = 0;
    /// A side reached the winning score within the cap.
    bool finished = false;
};

/// Room for a long match: five goals a side at a stall re-serve each, and more.
constexpr int MatchTickCap = 60 * 60 * 10;

/// One match under match rules on `game`, made but not started, with the level and
/// the number of players the caller set: Start, B, then a tick at a time, each player
/// sending its input first, until a side reaches the winning score or `tickCap` ticks.
/// `left` plays only in a two-player game; pass Idle otherwise.
MatchScore PlayMatch(Game& game, ScriptedPlayer& right, ScriptedPlayer& left, int tickCap = MatchTickCap);
