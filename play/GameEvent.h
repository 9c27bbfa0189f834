#pragma once

#include <cstddef>
#include <cstdint>

#include "DataFiles.h"
#include "Puck.h"

/// Something a tick did that a player would hear. The tick reports it and nothing
/// reads it back: the game plays the same with or without anyone listening.
struct GameEvent {
    enum class Kind : std::uint8_t {
        Stroke, ///< a flipper starts an upstroke
        Strike, ///< a flipper struck a puck
        Wall,   ///< a puck came off a side wall
        Pucks,  ///< two pucks met
        Goal,   ///< a puck went into a goal
        Win,    ///< a side's score became the winning score
    };

    static constexpr int KindCount = 6;

    Kind kind = Kind::Stroke;
    /// Goal and Win: the side that scored, 0 the computer, 1 the user. Stroke and
    /// Strike: the side whose flipper it is. -1 otherwise.
    int side = -1;
    /// Stroke and Strike: the flipper, 0 to 3 for flippers 1 to 4; -1 otherwise.
    int flipper = -1;
    /// Strike, Wall, Goal: the puck; Pucks: the lower-numbered of the two. -1 otherwise.
    int puck = -1;
    /// Pucks: the higher-numbered of the two; -1 otherwise.
    int otherPuck = -1;
    /// How hard, in puck speed (world units per time step, ten times the step a tick):
    /// Strike the puck's speed after the strike, Wall and Goal the puck's speed, Pucks
    /// the two speeds added. Stroke: the flipper's force, its step in degrees a tick.
    /// Win: 0.
    float strength = 0.0f;
    /// Where along the board it happened, in world x (the computer's end at negative
    /// x, the left as the default view shows it): a flipper's pivot for Stroke, the
    /// puck for Strike, Wall and Goal, midway between the two for Pucks. Win belongs
    /// to the whole match: 0, the middle. Only the sound reads it, to place the event.
    float x = 0.0f;
};

/// The data file that each kind of event sounds from, in the order of the kinds.
constexpr const char* SoundFileNames[GameEvent::KindCount] = {DataFiles::StrokeSound, DataFiles::StrikeSound,
                                                              DataFiles::WallSound,   DataFiles::PucksSound,
                                                              DataFiles::GoalSound,   DataFiles::WinSound};

/// One tick's events, in the order the tick met them, in fixed storage so a tick
/// allocates nothing.
class GameEvents {
public:
    /// More than a tick can make: four strokes, for each puck a wall or a goal and a
    /// win and four strikes, and the six pairs of pucks.
    static constexpr std::size_t Capacity = 4 + MaxPucks * (2 + 4) + MaxPucks * (MaxPucks - 1) / 2;

    void Clear() { m_count = 0; }
    void Add(const GameEvent& event) {
        if (m_count < Capacity)
            m_events[m_count++] = event;
    }

    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    const GameEvent& operator[](std::size_t index) const { return m_events[index]; }
    const GameEvent* begin() const { return m_events; }
    const GameEvent* end() const { return m_events + m_count; }

private:
    GameEvent m_events[Capacity];
    std::size_t m_count = 0;
};
