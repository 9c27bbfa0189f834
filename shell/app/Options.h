#pragma once

#include <string>
#include <vector>

#include "Demo.h"
#include "ExitCode.h"
#include "FileAccess.h"
#include "Game.h"
#include "Settings.h"
#include "TickRate.h"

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

    /// The options by what they are, for the messages that name one.
    enum class Id {
        Play,
        Record,
        Frames,
        Trace,
        Screenshot,
        Timedemo,
        Fps,
        Unpaced,
        Headless,
        Drive,
        Mute,
        SoundTo,
        Computer,
        Players,
        Rules,
        FocusPause,
        NoSettings,
        Data,
        Host,
        Join,
        Help,
        Version,
    };
    /// What an option that names one of the choices a game starts with does beside
    /// taking its value.
    struct Choice {
        /// Set when the command line named it.
        bool Options::*given;
        /// Puts the command line's value into `choices`.
        void (*put)(const Options& options, Settings& choices);
        /// The key of a demo's first line that keeps the same choice: a demo played
        /// refuses another value for it. nullptr for how the run is heard (--mute),
        /// which is the player's whatever the demo.
        const char* demoKey;
    };
    /// One option: how it is written, the value it takes, its help and what it does.
    struct Row {
        Id id;
        const char* name;
        /// Another name for it ("-h"), or nullptr.
        const char* alias;
        /// What the help calls its value ("FILE", "N"), or nullptr for an option that
        /// takes none.
        const char* value;
        /// The help's text for it; a "\n" starts another line, indented under the first.
        const char* help;
        /// Takes the value (nullptr for an option without one) into `options`: Run to
        /// go on with the command line, or the outcome the option ends it with (a
        /// refusal told on stderr).
        Outcome (*apply)(Options& options, const char* value);
        /// For an option that names a choice; nullptr for the others.
        const Choice* choice = nullptr;
    };
    /// Every option, in the order the help lists them. The parser, the help and the
    /// README's test read this table, and nothing else names the options.
    static const std::vector<Row>& Table();
    /// How the option `id` is written on the command line.
    static const char* Name(Id id);

    /// Demo to play (--play or --timedemo); empty for none.
    std::string playFile;
    bool timedemo = false;
    std::string recordFile;
    std::string traceFile;
    std::string screenshotFile;
    /// End with exit code 0 right after this tick; only when hasFrameLimit.
    unsigned long frameLimit = 0;
    bool hasFrameLimit = false;
    /// Ticks a second of real time given with --fps; 0 when none was given.
    double framesPerSecond = 0.0;
    /// One tick per frame drawn, as fast as frames come (--unpaced).
    bool unpaced = false;
    /// The folder to read the data files from (--data); empty to look for them as
    /// FindDataFolder does.
    std::string dataFolder;
    /// Ticks only, with no window and no OpenGL.
    bool headless = false;
    /// Headless, in lockstep with a program on standard input and output: each tick's
    /// events come from it, and its trace line goes back (--drive).
    bool drive = false;
    /// Start with the sound off (K turns it on); a demo played stays silent throughout.
    bool mute = false;
    /// Mix the sound into this WAV file, a tick of samples a tick, instead of playing
    /// it; empty for the audio device.
    std::string soundFile;
    /// The computer's level at the start (--computer); D steps it in play.
    ComputerLevel computerLevel = ComputerLevel::Normal;
    /// Two players at the start (--players 2); G switches in play.
    bool twoPlayers = false;
    /// The rules at the start (--rules).
    RuleSet rules = RuleSet::Match;
    /// The window losing the focus pauses the game (--focus-pause).
    bool focusPause = true;
    /// Whether --players, --computer, --rules and --focus-pause were given (--mute is
    /// given when `mute`).
    bool playersGiven = false;
    bool computerGiven = false;
    bool rulesGiven = false;
    bool focusPauseGiven = false;
    /// A match between two machines: the port this one waits on for the other
    /// (--host), or the host and port of the machine it joins (--join); 0 and empty for
    /// a game on one machine.
    unsigned short hostPort = 0;
    std::string joinHost;
    unsigned short joinPort = 0;
    bool Hosts() const { return hostPort != 0; }
    bool Joins() const { return joinPort != 0; }
    bool NetworkMatch() const { return Hosts() || Joins(); }
    /// Start with the default choices and remember none (--no-settings).
    bool noSettings = false;
    /// How long an output FIFO waits for its reader, and a reader that takes nothing
    /// may hold up a write, before the output is given up: OutputWaitVariable's whole
    /// seconds where it is set to one of 1 to 60 (tests set it, so as not to wait out
    /// the default), else DefaultOutputWaitSeconds.
    int outputWaitSeconds = DefaultOutputWaitSeconds;
    static constexpr const char* OutputWaitVariable = "RINKVANE_OUTPUT_WAIT";
    static constexpr int MaxOutputWaitSeconds = 60;

    /// The ticks a second of real time this run keeps: --fps's, or for a live game in
    /// a window NominalTicksPerSecond; 0 for one tick per frame drawn (--unpaced, a
    /// demo played or timed, a headless run).
    double TickRate() const;

    /// Whether this run reads and writes the remembered choices. A demo keeps its own
    /// choices, and a headless run is a test's or a benchmark's, never the player's.
    bool UsesSettings() const { return !noSettings && !headless && playFile.empty(); }
    /// Whether the command line names a choice, which is then remembered.
    bool NamesAChoice() const;
    /// The choices the run starts with: the command line's over the `remembered` ones.
    Settings StartingChoices(const Settings& remembered) const;
    /// Whether the command line leaves the demo it plays, `recorded` with these choices,
    /// as it was recorded: an option naming a choice the demo keeps may give its value
    /// again, not another. false, with `error` naming the demo's choices and the option
    /// that differs.
    bool AgreesWithDemo(const DemoChoices& recorded, std::string& error) const;
    /// A run playing a demo with --mute: silent throughout, whatever K the demo holds.
    bool SilencesDemo() const { return mute && !playFile.empty(); }
};

/// The choices a demo keeps, from a demo's (DemoChoices) to a run's (Settings) or back.
template <typename To, typename From> To ChoicesAs(const From& from) {
    To to;
    to.twoPlayers = from.twoPlayers;
    to.computerLevel = from.computerLevel;
    to.soundOn = from.soundOn;
    to.volume = from.volume;
    to.rules = from.rules;
    to.focusPause = from.focusPause;
    to.fullscreen = from.fullscreen;
    return to;
}
