#pragma once

#include <string>

#include "ExitCode.h"
#include "Game.h"
#include "Settings.h"

/// The command line. With no options the program is exactly the game; the others
/// drive it for tests, benchmarks and bug reports and can be combined.
class Options {
public:
    enum class Outcome { Run, ExitOk, ExitError };

    /// Parses argv. Run: start the game. ExitOk: --help, -h or --version was answered
    /// on stdout. ExitError: one clear message went to stderr; exit with
    /// ExitCode::Refused.
    Outcome Parse(int argc, const char* const* argv);

    /// The --help text: the options, the controls and the exit codes.
    static std::string Usage();

    /// Demo to play (--play or --timedemo); empty for none.
    std::string playFile;
    bool timedemo = false;
    std::string recordFile;
    std::string traceFile;
    std::string screenshotFile;
    /// End with exit code 0 right after this tick; only when hasFrameLimit.
    unsigned long frameLimit = 0;
    bool hasFrameLimit = false;
    /// Ticks a second of real time (--fps); 0 for one tick per frame drawn, unpaced.
    double framesPerSecond = 0.0;
    /// Ticks only, with no window and no OpenGL.
    bool headless = false;
    /// Start with the sound off (K turns it on).
    bool mute = false;
    /// Mix the sound into this WAV file, a tick of samples a tick, instead of playing
    /// it; empty for the audio device.
    std::string soundFile;
    /// The computer's level at the start (--computer); D steps it in play.
    ComputerLevel computerLevel = ComputerLevel::Normal;
    /// Two players at the start (--players 2); G switches in play.
    bool twoPlayers = false;
    /// Whether --players and --computer were given (--mute is given when `mute`).
    bool playersGiven = false;
    bool computerGiven = false;
    /// Start with the default choices and remember none (--no-settings).
    bool noSettings = false;

    /// Whether this run reads and writes the remembered choices. A demo keeps its own
    /// choices, and a headless run is a test's or a benchmark's, never the player's.
    bool UsesSettings() const { return !noSettings && !headless && playFile.empty(); }
    /// Whether the command line names a choice, which is then remembered.
    bool NamesAChoice() const { return playersGiven || computerGiven || mute; }
    /// The choices the run starts with: the command line's over the `remembered` ones.
    Settings StartingChoices(const Settings& remembered) const;
};
