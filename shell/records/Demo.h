#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Game.h"
#include "InputEvent.h"

/// One recorded input event with the number of frames completed when it is
/// delivered: 0 is after OnCreate and before frame 1.
struct DemoEvent {
    unsigned long frame = 0;
    InputEvent event;
};

/// The choices a game starts with that a demo keeps, so it replays as it was played.
struct DemoChoices {
    bool twoPlayers = false;
    ComputerLevel computerLevel = ComputerLevel::Normal;
};

/// A demo file: the first line "rinkvane-demo 2 players=N computer=LEVEL" (or, as
/// demos were written before they kept the choices, "rinkvane-demo 1"), then one event a line
/// ("<frame> key <code> <down>", "<frame> button <button> <down>",
/// "<frame> move <x> <y>"); blank lines and lines starting with '#' are ignored.
/// Events are in frame order; within a frame, in file order.
class Demo {
public:
    /// The first line of a demo that keeps no choices: it plays with the defaults.
    static constexpr const char* Header = "rinkvane-demo 1";
    /// The first word and version of a demo that keeps its choices.
    static constexpr const char* ChoicesHeader = "rinkvane-demo 2";
    /// The first line that keeps `choices`.
    static std::string HeaderOf(const DemoChoices& choices);
    /// The highest tick a demo or the command line can name: ticks are counted in
    /// 32 bits' worth, the most a run can reach in practice.
    static constexpr unsigned long long MaxFrame = 4000000000ULL;
    /// A larger file is refused unread: a recorded line is under 40 bytes, so this is
    /// hours of play.
    static constexpr std::size_t MaxFileBytes = 64u << 20;

    /// A tick number as a demo and --frames write it: decimal digits only, at most
    /// MaxFrame. false when it is not one.
    static bool ParseFrame(const char* text, unsigned long& value);

    /// false, with `error` set to "<file>:<line>: <what is wrong>", for a missing,
    /// unreadable or malformed file, one that is not a regular file or one larger than
    /// MaxFileBytes.
    bool Load(const std::string& fileName, std::string& error);
    /// The same, from text in memory; `name` stands for the file in messages.
    bool Parse(const std::string& text, const std::string& name, std::string& error);

    const std::vector<DemoEvent>& Events() const { return m_events; }
    /// What the demo was recorded with; the defaults for a version 1 demo.
    const DemoChoices& Choices() const { return m_choices; }
    /// The frame of the last event, 0 for a demo without events.
    unsigned long LastFrame() const { return m_events.empty() ? 0 : m_events.back().frame; }

    /// The word a demo line uses for an event kind: "key", "button" or "move".
    static const char* KindName(InputEvent::Kind kind);

private:
    /// The choices of a version 2 first line; false when it is not one.
    static bool ParseChoices(const std::string& line, DemoChoices& choices);

    std::vector<DemoEvent> m_events;
    DemoChoices m_choices;
};
