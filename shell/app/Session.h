#pragma once

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "Demo.h"
#include "DemoRecorder.h"
#include "DriveInput.h"
#include "NetworkPlay.h"
#include "Options.h"
#include "OutputFiles.h"
#include "Settings.h"
#include "Sound.h"
#include "TraceWriter.h"

class GameWindow;
class Reporter;

/// Drives one run of the game for the command-line options: plays a demo's events
/// at their ticks, records the events the game receives, writes the trace, ends the
/// run after a number of ticks with a screenshot of the last one, measures a
/// timedemo, sets the pace and plays the sound of each tick, or runs in lockstep with a driving program.
/// Input reaches the game only through the window's event queue, stamped with the number of ticks completed
/// when it is delivered, which is what lets a recorded session replay exactly, paced or not. Headless, the
/// same loop runs with no window system.
class Session {
public:
    /// `start`: the choices the game starts with, unless a demo plays with its own.
    /// `reporter`: the program's, whose start-up the session ends.
    Session(const Options& options, const Settings& start, GameWindow& window, Reporter& reporter);

    /// Loads the demo and opens the output files, which must be apart from one another,
    /// from the demo and from `settingsPath` (empty for a run without settings). false,
    /// reported, when any of them cannot be used: the caller exits with code 2 before a
    /// window opens.
    bool Prepare(const std::string& settingsPath);
    /// Runs the game to its end and returns the exit code.
    int Run();

    /// The choices as the run leaves them: the players, the level, the rules and full
    /// screen as the game has them, the sound as the player set it.
    Settings Choices() const;

    /// The timedemo's closing line, from the frame times measured so far.
    std::string TimedemoLine() const;

private:
    static void OnTick(void* context);
    static void OnTickEnd(void* context, unsigned long ticks);
    static void OnDeliver(void* context, const InputEvent& event);
    static bool OnChanged(void* context);
    static bool OnMayTick(void* context);
    /// A match between two machines: whether the next tick may run, both players'
    /// input for it carried out when it may. Waits a little when it may not.
    bool MayTick();
    /// Starts hosting or joining; false, reported, when the network cannot be had.
    bool PrepareNetwork();
    /// The other machine has agreed to the match: the guest takes the host's choices.
    /// false when they cannot be taken, and the run ends.
    bool BeginNetworkMatch();
    /// The guest's part of it: the host's rules, menu and end. false when they cannot
    /// be taken, and the run ends.
    bool TakeHostsChoices();
    /// The match's input of the player at `side` for the next tick.
    void CarryOutMatchInput(int side, const InputEvent& event);
    /// What the shell does for the game's request about one of its player's inputs.
    void CarryOut(const ShellRequest& request);
    /// The match between two machines cannot go on: told, and the run ends with
    /// ExitCode::NetworkLost, or, for a lost player in a window, goes on alone (true).
    bool EndNetworkMatch();
    /// Tells `message`, leaves the other machine and ends the run with
    /// ExitCode::NetworkLost.
    void LeaveNetworkMatch(const std::string& message);
    /// The line the window shows about the match between two machines; empty for none.
    void ShowNetworkLine(const std::string& line);
    /// After a desync: the last ticks' trace (or the whole, --trace's), where the player
    /// finds it; says where.
    std::string WriteDesyncTrace();
    /// Whether the ticks since the last call changed what the window shows: a running
    /// game always does; a paused one, or the help, only with input (a toggle, the
    /// sound line).
    bool Changed();
    void TickEnd(unsigned long ticks);
    void Deliver(const InputEvent& received);
    /// A live click on an item of the start menu as the menu's input; any other event as it is.
    InputEvent AimedAtMenu(const InputEvent& event) const;
    /// Reads the sounds while the start-up problems are listed, ends the start-up, then
    /// opens the sound's output.
    void StartSound();
    /// The tick after which the run ends by itself; 0 with hasEnd false for none.
    void ComputeEnd();
    /// A driven run, `ticks` ticks complete and the last one's trace line sent: reads
    /// the next tick's events and posts them, or ends the run with the input.
    void ReadDrivenTick(unsigned long ticks);

    const Options& m_options;
    /// The choices the run starts with: a demo's own once Prepare has read it.
    Settings m_start;
    GameWindow& m_window;
    Reporter& m_reporter;
    Demo m_demo;
    std::size_t m_nextEvent = 0;
    /// Ticks completed, for stamping recorded events.
    unsigned long m_ticks = 0;
    /// The outputs, opened by Prepare; each writer takes its own, the screenshot's at
    /// the last tick.
    OutputFiles m_outputs;
    DemoRecorder m_recorder;
    TraceWriter m_trace;
    /// A driven run's input and its trace lines on standard output.
    DriveInput m_driveInput;
    TraceWriter m_driveTrace;
    /// The events of the tick being read, kept so that their room is made once.
    std::vector<InputEvent> m_drivenEvents;
    Sound m_sound;
    bool m_hasEnd = false;
    unsigned long m_endTick = 0;
    std::chrono::steady_clock::time_point m_lastTickEnd;
    std::vector<double> m_frameMilliseconds;
    /// Input was delivered since Changed was last asked.
    bool m_inputSinceAsked = false;
    /// A match between two machines (--host, --join).
    NetworkPlay m_network;
    /// The line the window shows for the match between two machines, last shown.
    std::string m_networkLine;
    /// A recording of a match between two machines replays alone: the end its player
    /// played; -1 otherwise. Its match lines are taken from m_nextMatchEvent on.
    int m_replaySide = -1;
    std::size_t m_nextMatchEvent = 0;
    /// A recording of a match between two machines waits for the match's choices: its
    /// output, and the player's input before the match began.
    int m_recordDescriptor = -1;
    std::vector<DemoEvent> m_earlyEvents;
    /// The last pass held its tick, waiting for the other machine.
    bool m_held = false;
    /// The match between two machines has begun.
    bool m_networkBegun = false;
    /// The match between two machines is over, and the run goes on alone or ends.
    bool m_networkDone = false;
    /// This run has reached its end and waits, until m_networkEndBy, for the other.
    bool m_networkEnding = false;
    std::chrono::steady_clock::time_point m_networkEndBy;
    /// The trace's last lines in a match between two machines, for a desync.
    static constexpr std::size_t RecentTraceLines = 2 * NetworkPlay::HashEveryTicks;
    std::deque<std::string> m_recentTrace;
};
