#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Game.h"
#include "InputEvent.h"
#include "ShellRequest.h"

/// One recorded input event with the number of frames completed when it is
/// delivered: 0 is after OnCreate and before frame 1.
struct DemoEvent {
    unsigned long frame = 0;
    InputEvent event;
    /// In a recording of a match between two machines, the match's part of the input
    /// of the player at this end (0 the left, 1 the right), carried out before the tick
    /// after `frame`; -1 for the machine's own input as its window gave it.
    int side = -1;
};

/// The choices a game starts with that a demo keeps, so it replays as it was played
/// and sounds as it did.
struct DemoChoices {
    bool twoPlayers = false;
    ComputerLevel computerLevel = ComputerLevel::Normal;
    bool soundOn = true;
    /// 0 to LoudestVolume.
    int volume = LoudestVolume;
    /// A demo older than match rules was played by open ones.
    RuleSet rules = RuleSet::Open;
    /// The window losing the focus pauses. A demo older than focus changes holds none,
    /// and was played by a game that never paused for one.
    bool focusPause = false;
    /// The run started full screen. It changes nothing in play, only the window.
    bool fullscreen = false;
    /// A match between two machines, recorded on the machine whose player played this
    /// end: 0 the left (the guest), 1 the right (the host); -1 for a game on one machine.
    int networkSide = -1;

    bool operator==(const DemoChoices& other) const {
        return twoPlayers == other.twoPlayers && computerLevel == other.computerLevel &&
               soundOn == other.soundOn && volume == other.volume && rules == other.rules &&
               focusPause == other.focusPause && fullscreen == other.fullscreen &&
               networkSide == other.networkSide;
    }
    bool operator!=(const DemoChoices& other) const { return !(*this == other); }
};

/// One choice a demo's first line keeps, as "<key>=<value>".
struct DemoChoiceKey {
    const char* key;
    /// The version whose first line added it. A first line of version N holds the keys
    /// of versions up to N, in the order of Demo::ChoiceKeys; those it lacks keep their
    /// defaults.
    int since;
    /// Its values in a first line of `version`, as a message lists them: "1|2".
    std::string (*values)(int version);
    std::string (*write)(const DemoChoices& choices);
    /// Takes `value` of a first line of `version` into `choices`; false when it is not
    /// one of that version's values.
    bool (*read)(const std::string& value, int version, DemoChoices& choices);
};

/// A demo file: the first line names the format, its version and the choices it was
/// recorded with ("rinkvane-demo 9 players=N computer=LEVEL sound=on|off volume=V
/// rules=match|open focus-pause=on|off fullscreen=on|off network=off|guest|host";
/// "rinkvane-demo 1" kept none,
/// version 2 the players and the level, version 3 the sound too, those older than 4
/// were played by open rules, those older than 5 name only the levels easy, normal and
/// hard, those older than 6 hold no focus change, and those older than 7 were played
/// without the start menu and hold no menu input, those older than 8 no controller's
/// input, those older than 9 no match between two machines), then one event a line
/// ("<frame> key <code> <down>", "<frame> button <button> <down>", "<frame> move <x>
/// <y>", "<frame> focus <has>", "<frame> menu <command>", "<frame> menu pick <item>",
/// "<frame> pad <slot> <button> <down>", "<frame> match <end> <event>");
/// blank lines and lines starting with '#' are ignored.
/// Events are in frame order; within a frame, in file order.
class Demo {
public:
    /// The first word of a demo, before its version.
    static constexpr const char* Magic = "rinkvane-demo";
    /// The version --record writes: each choice a demo comes to keep adds its key in a
    /// new version, as does a level the computer gains, and every older version still
    /// plays as it was recorded.
    static constexpr int Version = 9;
    /// The first version whose `computer=` may name a level after the first three.
    static constexpr int VersionOfLaterLevels = 5;
    /// The first version with focus changes, and the choice whether they pause.
    static constexpr int VersionOfFocus = 6;
    /// The first version played with the start menu, with its input and full screen's choice.
    static constexpr int VersionOfMenu = 7;
    /// The first version with game controllers' input.
    static constexpr int VersionOfPads = 8;
    /// The first version that can keep a match between two machines: its end, and each
    /// player's match input as both machines carried it out ("<frame> match <side> ...").
    static constexpr int VersionOfNetwork = 9;
    /// The choices a first line keeps, in the order it holds them.
    static const std::vector<DemoChoiceKey>& ChoiceKeys();
    /// The key named `key`; nullptr for none.
    static const DemoChoiceKey* FindChoiceKey(const char* key);
    /// The first line of this version that keeps `choices`.
    static std::string HeaderOf(const DemoChoices& choices);
    /// The highest tick a demo or the command line can name: ticks are counted in
    /// 32 bits' worth, the most a run can reach in practice.
    static constexpr unsigned long long MaxFrame = 4000000000ULL;
    /// A larger file is refused unread: a recorded line is under 40 bytes, so this is
    /// hours of play.
    static constexpr std::size_t MaxFileBytes = 64u << 20;
    /// The longest line a demo, or a driven run's input, may hold; a recorded line is
    /// under 40 characters.
    static constexpr std::size_t MaxLineLength = 4096;

    /// A tick number as a demo and --frames write it: decimal digits only, at most
    /// MaxFrame. false when it is not one.
    static bool ParseFrame(const char* text, unsigned long& value);

    /// One event line, its line end taken off: false, with `error` saying what is wrong
    /// (without the file and the line, which the caller knows), when it is not one.
    /// A demo of `version` knows the event kinds of that version alone.
    static bool ParseEvent(const std::string& line, DemoEvent& event, std::string& error,
                           int version = Version);
    /// Whether `line` is one that event lines may be mixed with and that says nothing:
    /// blank, or a comment starting with '#'.
    static bool IsBlankOrComment(const std::string& line);

    /// false, with `error` set to "<file>:<line>: <what is wrong>", for a missing,
    /// unreadable or malformed file, one that is not a regular file or one larger than
    /// MaxFileBytes.
    bool Load(const std::string& fileName, std::string& error);
    /// The same, from text in memory; `name` stands for the file in messages.
    bool Parse(const std::string& text, const std::string& name, std::string& error);

    const std::vector<DemoEvent>& Events() const { return m_events; }
    /// What the demo was recorded with; the defaults for those its version does not keep.
    const DemoChoices& Choices() const { return m_choices; }
    /// The version of its first line; Version before one is read.
    int VersionRead() const { return m_version; }
    /// The frame of the last event, 0 for a demo without events.
    unsigned long LastFrame() const { return m_events.empty() ? 0 : m_events.back().frame; }

    /// The line, without its line end, that keeps `event` at `frame`, as ParseEvent
    /// reads it; with a `side`, as that end's match input.
    static std::string EventLine(unsigned long frame, const InputEvent& event, int side = -1);

    /// The word a demo line uses for an event kind: "key", "button", "move", "focus", "menu" or "pad".
    static const char* KindName(InputEvent::Kind kind);

private:
    /// The choices and the version of a first line; false when it is not one of any version.
    static bool ParseHeader(const std::string& line, DemoChoices& choices, int& version);
    /// What a first line must be, for messages.
    static std::string HeaderRule();

    std::vector<DemoEvent> m_events;
    DemoChoices m_choices;
    int m_version = Version;
};
