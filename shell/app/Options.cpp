/*
 * Turns the command line into an Options object, guided by one table whose rows hold each option's
 * name, value, help text and handler. Parse runs the handlers in the order given and checks
 * combinations only afterwards, so the order of compatible options does not matter. The same rows
 * produce the help text and the names used in error messages. Some rows also carry a Choice, which
 * links the option to a player's setting; those links let the options override remembered settings
 * and be compared with a demo's.
 */
#include "Options.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Controls.h"
#include "Demo.h"
#include "NetLink.h"
#include "Report.h"
#include "Version.h"

namespace {
/// The paces --fps accepts. Beyond the highest the waits are shorter than the
/// clock's resolution and the option means nothing; below the lowest a tick's period
/// grows past what the clock can count.
constexpr double MinFramesPerSecond = 1.0;
constexpr double MaxFramesPerSecond = 1000.0;

// Takes the whole text or nothing: "" and "60fps" fail, and `value` is left alone. The finite test
// is needed for "nan", which strtod reads and which would pass both range comparisons, since each
// is false for it.
bool ParseRate(const char* text, double& value) {
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(text, &end);
    if (end == text || *end != '\0' || errno != 0 || !std::isfinite(parsed) || parsed < MinFramesPerSecond ||
        parsed > MaxFramesPerSecond)
        return false;
    value = parsed;
    return true;
}

/// Where an option's help names the computer's levels, filled from their one list.
#define LevelsInHelp "<levels>"

/// The width of the help's first column, the options' and the controls' names.
constexpr std::size_t HelpNameWidth = 18;

/// One entry of the help: `name` in the first column, then `words`; a "\n" in them
/// goes on in the second column of the next line.
std::string HelpEntry(std::string name, const std::string& words) {
    // Pads a short name but never cuts a long one. "--play FILE" grows from 11 to 18 characters,
    // while "--focus-pause SWITCH" keeps its 20 and pushes its first line of words right.
    name.resize(std::max(name.size(), HelpNameWidth), ' ');
    std::string entry = "  " + name + " ";
    // The second column starts after 2 spaces, 18 characters of name and 1 space, so each line
    // break is followed by 21 spaces.
    for (char c : words)
        entry += c == '\n' ? "\n" + std::string(2 + HelpNameWidth + 1, ' ') : std::string(1, c);
    return entry + "\n";
}

/// The controls for --help, a line each: the keys or buttons, then what they do.
std::string ControlLines() {
    std::string lines;
    for (const Control& control : AllControls())
        lines += HelpEntry(ControlInputNames(control).text, control.words);
    return lines;
}

using Outcome = Options::Outcome;
using Id = Options::Id;

/// An option that names a file or a folder: the last one given counts.
template <std::string Options::*Field> Outcome SetText(Options& options, const char* value) {
    // The value must not be null. Parse guarantees that only for a row with a value name in its
    // fourth column, so a row using this handler needs one.
    options.*Field = value;
    return Outcome::Run;
}

/// An option that takes no value and switches something on.
template <bool Options::*Flag> Outcome SetFlag(Options& options, const char*) {
    // Parse passes null here, which is why the value is left unnamed. Giving the option twice
    // changes nothing.
    options.*Flag = true;
    return Outcome::Run;
}

Outcome TakeDemo(Options& options, const char* value, bool timedemo) {
    // Both demo options share playFile, so a second one is refused in any mixture, even the same
    // option given twice. The timedemo flag alone tells them apart later.
    if (!options.playFile.empty()) {
        ReportError("only one demo can play: %s and %s name one file between them", Options::Name(Id::Play),
                    Options::Name(Id::Timedemo));
        return Outcome::ExitError;
    }
    options.playFile = value;
    options.timedemo = timedemo;
    return Outcome::Run;
}

Outcome TakeFrames(Options& options, const char* value) {
    if (!Demo::ParseFrame(value, options.frameLimit)) {
        ReportError("%s needs a whole number of frames from 0 to %llu, not '%s'", Options::Name(Id::Frames),
                    Demo::MaxFrame, Quoted(value).c_str());
        return Outcome::ExitError;
    }
    // A limit of 0 is valid, so the number itself cannot show whether one was given; this flag
    // does.
    options.hasFrameLimit = true;
    return Outcome::Run;
}

Outcome TakeRate(Options& options, const char* value) {
    // No separate flag is set: an accepted rate is at least 1, so the other methods test for a
    // rate above 0 to see whether one was given.
    if (!ParseRate(value, options.framesPerSecond)) {
        ReportError("%s needs a number of frames a second from %g to %g, not '%s'", Options::Name(Id::Fps),
                    MinFramesPerSecond, MaxFramesPerSecond, Quoted(value).c_str());
        return Outcome::ExitError;
    }
    return Outcome::Run;
}

Outcome TakeComputer(Options& options, const char* value) {
    if (!ComputerLevelFromName(value, options.computerLevel)) {
        ReportError("%s needs %s, not '%s'", Options::Name(Id::Computer),
                    ComputerLevelNames(", ", " or ").c_str(), Quoted(value).c_str());
        return Outcome::ExitError;
    }
    // Set only once the level has been read. It makes StartingChoices prefer this level to the
    // remembered one, and AgreesWithDemo compare it with the demo's.
    options.computerGiven = true;
    return Outcome::Run;
}

Outcome TakePlayers(Options& options, const char* value) {
    // Compares the whole text, so "12" or "2x" is refused and the first character is then enough
    // to decide.
    if (std::strcmp(value, "1") != 0 && std::strcmp(value, "2") != 0) {
        ReportError("%s needs 1 or 2, not '%s'", Options::Name(Id::Players), Quoted(value).c_str());
        return Outcome::ExitError;
    }
    options.twoPlayers = value[0] == '2';
    options.playersGiven = true;
    return Outcome::Run;
}

Outcome TakeRules(Options& options, const char* value) {
    // The accepted names and those in the message both come from the rule sets' own functions, so
    // this handler needs no list of its own.
    if (!RuleSetFromName(value, options.rules)) {
        ReportError("%s needs %s, not '%s'", Options::Name(Id::Rules), RuleSetNames(", ", " or ").c_str(),
                    Quoted(value).c_str());
        return Outcome::ExitError;
    }
    options.rulesGiven = true;
    return Outcome::Run;
}

Outcome TakeFocusPause(Options& options, const char* value) {
    if (std::strcmp(value, "on") != 0 && std::strcmp(value, "off") != 0) {
        ReportError("%s needs on or off, not '%s'", Options::Name(Id::FocusPause), Quoted(value).c_str());
        return Outcome::ExitError;
    }
    // One of the two words is certain by now, so anything that is not "on" is "off".
    options.focusPause = std::strcmp(value, "on") == 0;
    options.focusPauseGiven = true;
    return Outcome::Run;
}

Outcome TakeHost(Options& options, const char* value) {
    // The parser's own reason is dropped in favour of a message that names the option and quotes
    // what was typed.
    std::string unused;
    if (!ParsePort(value, options.hostPort, unused)) {
        ReportError("%s needs a port number from 1 to 65535, not '%s'", Options::Name(Id::Host),
                    Quoted(value).c_str());
        return Outcome::ExitError;
    }
    return Outcome::Run;
}

Outcome TakeJoin(Options& options, const char* value) {
    std::string unused;
    // Fills the host and the port together; the parser's reason is dropped as in TakeHost.
    if (!ParseHostAndPort(value, options.joinHost, options.joinPort, unused)) {
        ReportError("%s needs HOST:PORT, a machine's name or IPv4 address and a port from 1 to 65535, "
                    "not '%s'",
                    Options::Name(Id::Join), Quoted(value).c_str());
        return Outcome::ExitError;
    }
    return Outcome::Run;
}

// Each Choice holds the flag that says the option was given, a function that copies its value into
// Settings, and the key under which a demo stores the same setting. A new option for a player's
// setting needs one, or StartingChoices will not apply it.
const Options::Choice PlayersChoice{
    &Options::playersGiven, [](const Options& o, Settings& c) { c.twoPlayers = o.twoPlayers; }, "players"};
const Options::Choice ComputerChoice{&Options::computerGiven,
                                     [](const Options& o, Settings& c) { c.computerLevel = o.computerLevel; },
                                     "computer"};
const Options::Choice RulesChoice{&Options::rulesGiven,
                                  [](const Options& o, Settings& c) { c.rules = o.rules; }, "rules"};
const Options::Choice FocusPauseChoice{&Options::focusPauseGiven,
                                       [](const Options& o, Settings& c) { c.focusPause = o.focusPause; },
                                       "focus-pause"};
// Mute can only turn the sound off; without it the remembered setting stands. The null key marks a
// setting that is no part of the match, so it is not compared with a demo's and a guest may give
// it.
const Options::Choice MuteChoice{&Options::mute, [](const Options&, Settings& c) { c.soundOn = false; },
                                 nullptr};

Outcome ShowHelp(Options&, const char*) {
    // ExitOk ends Parse at once, so arguments after this one are not looked at: "--help --bogus"
    // prints the help and reports no error.
    std::fputs(Options::Usage().c_str(), stdout);
    return Outcome::ExitOk;
}

Outcome ShowVersion(Options&, const char*) {
    std::printf("%s %s\n", ProgramName, ProgramVersion);
    return Outcome::ExitOk;
}
} // namespace

const std::vector<Options::Row>& Options::Table() {
    // Built at the first call and shared from then on. The order of the rows is the order in the
    // help. A value name makes Parse consume the next argument and hand it to the handler; a null
    // one means the option stands alone.
    static const std::vector<Row> table = {
        {Id::Play, "--play", nullptr, "FILE",
         "play the input events of a recorded demo (live input is ignored)",
         [](Options& o, const char* v) { return TakeDemo(o, v, false); }},
        {Id::Record, "--record", nullptr, "FILE", "record every input event into FILE as a demo",
         &SetText<&Options::recordFile>},
        {Id::Frames, "--frames", nullptr, "N", "end with exit code 0 right after tick N", &TakeFrames},
        {Id::Trace, "--trace", nullptr, "FILE", "write one JSON line of game state after every tick",
         &SetText<&Options::traceFile>},
        {Id::Screenshot, "--screenshot", nullptr, "FILE",
         "save a picture of the last tick as PNG when --frames ends the run",
         &SetText<&Options::screenshotFile>},
        {Id::Timedemo, "--timedemo", nullptr, "FILE",
         "play FILE as fast as possible and print the frame times;\n"
         "ends one tick after the demo's last event unless --frames is given",
         [](Options& o, const char* v) { return TakeDemo(o, v, true); }},
        {Id::Fps, "--fps", nullptr, "N",
         "run N ticks a second of real time, N from 1 to 1000 (a game in a window\n"
         "runs 60 unless a demo plays)",
         &TakeRate},
        {Id::Unpaced, "--unpaced", nullptr, nullptr, "run one tick per frame drawn, as fast as frames come",
         &SetFlag<&Options::unpaced>},
        {Id::Headless, "--headless", nullptr, nullptr,
         "run the ticks with no window: with --play, --frames, --drive, --trace,\n"
         "--record, --sound-to",
         &SetFlag<&Options::headless>},
        {Id::Drive, "--drive", nullptr, nullptr,
         "with --headless: run in lockstep with a program on standard input\n"
         "and output, which sends each tick's events and 'go' and reads the\n"
         "tick's trace line back (docs/driver.md)",
         &SetFlag<&Options::drive>},
        {Id::Mute, "--mute", nullptr, nullptr,
         "start with the sound off (K switches it on and off); with --play or\n"
         "--timedemo, silent throughout",
         &SetFlag<&Options::mute>, &MuteChoice},
        {Id::SoundTo, "--sound-to", nullptr, "FILE",
         "mix the sound into FILE as a WAV instead of playing it: 48000 samples\n"
         "a second, 800 a tick, so the file keeps time with the ticks",
         &SetText<&Options::soundFile>},
        {Id::Computer, "--computer", nullptr, "LEVEL",
         "the computer's level at the start: " LevelsInHelp "\n"
         "(normal is the default; D steps through them in play)",
         &TakeComputer, &ComputerChoice},
        {Id::Players, "--players", nullptr, "N",
         "1 (you against the computer, the default) or 2 (a second player\n"
         "plays the left end with Q and W; G switches in play)",
         &TakePlayers, &PlayersChoice},
        {Id::Rules, "--rules", nullptr, "RULES",
         "match (the default: the first to 5 wins, serves come by themselves)\n"
         "or open (play on past 5, P serves)",
         &TakeRules, &RulesChoice},
        {Id::FocusPause, "--focus-pause", nullptr, "SWITCH",
         "on (the default): the game pauses when its window loses the keyboard\n"
         "focus or is put away, until Space; off: it plays on",
         &TakeFocusPause, &FocusPauseChoice},
        {Id::NoSettings, "--no-settings", nullptr, nullptr,
         "start with the default players, level, sound and rules, and remember\n"
         "nothing (else they are kept in $XDG_CONFIG_HOME/rinkvane/settings,\n"
         "~/.config/rinkvane/settings by default)",
         &SetFlag<&Options::noSettings>},
        {Id::Data, "--data", nullptr, "DIR",
         "read the data files from DIR (else from the installed game's data\n"
         "folder, or from this folder for a game run where it was built)",
         &SetText<&Options::dataFolder>},
        {Id::Host, "--host", nullptr, "PORT",
         "play a match against another machine: wait on UDP port PORT for it to\n"
         "join; you play the right end, with your choices (docs/network.md)",
         &TakeHost},
        {Id::Join, "--join", nullptr, "HOST:PORT",
         "join the match of the machine HOST (a name or an IPv4 address) waiting\n"
         "with --host PORT; you play the left end, with the host's choices",
         &TakeJoin},
        {Id::Help, "--help", "-h", nullptr, "show this text", &ShowHelp},
        {Id::Version, "--version", nullptr, nullptr, "show the version", &ShowVersion},
    };
    return table;
}

const char* Options::Name(Id id) {
    // Messages take names from the table through this search, so a renamed option changes in them
    // too. The empty string at the end keeps the result printable for an id without a row.
    for (const Row& row : Table())
        if (row.id == id)
            return row.name;
    return "";
}

double Options::TickRate() const {
    // A given rate is looked at first, so a demo played with --fps 30 yields 30 and not the 0 that
    // a demo gets otherwise.
    if (framesPerSecond > 0.0)
        return framesPerSecond;
    // A demo keeps the pace of a test or a benchmark, and a headless run has no clock.
    if (unpaced || headless || !playFile.empty())
        return 0.0;
    return NominalTicksPerSecond;
}

std::string Options::Usage() {
    std::string lines;
    for (const Row& row : Table()) {
        std::string usage = row.name;
        if (row.alias != nullptr)
            usage += std::string(", ") + row.alias;
        if (row.value != nullptr)
            usage += std::string(" ") + row.value;
        std::string help = row.help;
        // Only the first placeholder in a text is replaced. The level names go in before the entry
        // is laid out, and lines break only where the text has "\n", so a long list of levels
        // widens its line.
        const std::size_t levels = help.find(LevelsInHelp);
        if (levels != std::string::npos)
            help.replace(levels, std::strlen(LevelsInHelp), ComputerLevelNames(", ", " or "));
        lines += HelpEntry(usage, help);
    }
    return "Usage: rinkvane [options]\n"
           "A table game: start play with B, fire your flippers with the mouse buttons.\n"
           "\n"
           "Options:\n" +
           lines +
           "\n"
           "Controls:\n" +
           ControlLines() +
           "\n"
           "Exit codes: 0 the run ended as asked; 1 the X display could not be opened, or was\n"
           "lost mid-run; 2 a refused option, demo or output file, before a window opened,\n"
           "or a refused line of a driven run's input; 3 the run ended, but the trace,\n"
           "recording, screenshot, sound file or timedemo line could not be written whole\n"
           "(the message says which); 4 a match between two machines ended before its end:\n"
           "the join was refused, the two machines' matches differed, or a headless run\n"
           "lost the other machine for 5 seconds (the message says which).\n";
}

bool Options::NamesAChoice() const {
    const std::vector<Row>& table = Table();
    // Follows each row's member pointer to its flag in this object. Mute counts here as well,
    // though it has no demo key.
    return std::any_of(table.begin(), table.end(),
                       [this](const Row& row) { return row.choice != nullptr && this->*row.choice->given; });
}

Settings Options::StartingChoices(const Settings& remembered) const {
    // Starts from the remembered settings and overwrites just those named on the command line.
    // With two players remembered and --players 1 given, the result has one player and everything
    // else as remembered; the remembered settings themselves are not changed.
    Settings choices = remembered;
    for (const Row& row : Table())
        if (row.choice != nullptr && this->*row.choice->given)
            row.choice->put(*this, choices);
    return choices;
}

bool Options::AgreesWithDemo(const DemoChoices& recorded, std::string& error) const {
    for (const Row& row : Table()) {
        // Options that were not given cannot disagree, and those without a demo key have nothing
        // recorded to compare with.
        if (row.choice == nullptr || row.choice->demoKey == nullptr || !(this->*row.choice->given))
            continue;
        // The result is used without a test, so the key in each Choice must be one that Demo
        // knows.
        const DemoChoiceKey* key = Demo::FindChoiceKey(row.choice->demoKey);
        // Starts from the demo's own choices, afresh for each row, and puts in this one option.
        // Any difference in the written value then comes from that option alone: --rules open
        // against a demo recorded with match differs, --rules match does not.
        Settings mine = ChoicesAs<Settings>(recorded);
        row.choice->put(*this, mine);
        const std::string value = key->write(ChoicesAs<DemoChoices>(mine));
        if (value == key->write(recorded))
            continue;
        // The demo's choices that an option could name, in the order its first line has them.
        std::string kept;
        for (const DemoChoiceKey& demoKey : Demo::ChoiceKeys()) {
            // A recorded choice that no option can set is left out of the message, as the player
            // could not act on it.
            const bool named = std::any_of(Table().begin(), Table().end(), [&](const Row& r) {
                return r.choice != nullptr && r.choice->demoKey != nullptr &&
                       std::strcmp(r.choice->demoKey, demoKey.key) == 0;
            });
            if (named)
                kept += std::string(kept.empty() ? "" : " ") + demoKey.key + "=" + demoKey.write(recorded);
        }
        // Stops at the first option that differs. The message lists the nameable recorded choices,
        // then the option to leave out.
        error = std::string(Quoted(playFile, Quoted::NameBytes).c_str()) + " was recorded with " + kept +
                "; " + row.name + " " + value + " differs: leave it out to replay the demo";
        return false;
    }
    return true;
}

Options::Outcome Options::Parse(int argc, const char* const* argv) {
    // A bad value in the environment is passed over without a message, unlike a bad option: "5s",
    // "0" or a number past the maximum leaves the wait as it was.
    if (const char* wait = std::getenv(OutputWaitVariable)) {
        char* end = nullptr;
        errno = 0;
        const long seconds = std::strtol(wait, &end, 10);
        // The range is tested on the long value, before the cast, so the int always holds what was
        // typed. A number too big even for long sets errno.
        if (end != wait && *end == '\0' && errno == 0 && seconds >= 1 && seconds <= MaxOutputWaitSeconds)
            outputWaitSeconds = static_cast<int>(seconds);
    }
    const std::vector<Row>& table = Table();
    for (int i = 1; i < argc; ++i) {
        const char* option = argv[i];
        // The whole argument must equal a name or an alias. "--fps=60" is therefore an unknown
        // option; the value has to be an argument of its own.
        const auto row = std::find_if(table.begin(), table.end(), [&](const Row& r) {
            return std::strcmp(option, r.name) == 0 ||
                   (r.alias != nullptr && std::strcmp(option, r.alias) == 0);
        });
        if (row == table.end()) {
            ReportError("unknown option '%s' (try %s)", Quoted(option).c_str(), Name(Id::Help));
            return Outcome::ExitError;
        }
        const char* value = nullptr;
        if (row->value != nullptr) {
            // Refusing an empty value lets an empty string mean "not given" in fields such as
            // playFile and recordFile. Any other text is accepted, even one that looks like an
            // option: "--record --mute" records into a file named --mute.
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                ReportError("option %s needs a value (try %s)", option, Name(Id::Help));
                return Outcome::ExitError;
            }
            value = argv[++i];
        }
        const Outcome outcome = row->apply(*this, value);
        // A refusal or a request for help stops here, with the options before it already stored.
        if (outcome != Outcome::Run)
            return outcome;
    }
    // The checks from here on look at the finished set of options, so "--drive --headless" and
    // "--headless --drive" are treated alike.
    if (drive) {
        if (!headless) {
            ReportError("%s runs with no window: give %s too", Name(Id::Drive), Name(Id::Headless));
            return Outcome::ExitError;
        }
        // Names the first conflict only. The demo's option has to be worked out from the timedemo
        // flag, because both kinds fill playFile.
        const char* refused = !playFile.empty() ? Name(timedemo ? Id::Timedemo : Id::Play)
                              : hasFrameLimit   ? Name(Id::Frames)
                                                : nullptr;
        if (refused != nullptr) {
            ReportError("%s takes its input and its end from standard input: %s cannot go with it",
                        Name(Id::Drive), refused);
            return Outcome::ExitError;
        }
    }
    if (headless) {
        // Without a window nothing is drawn, and nothing waits for the clock.
        const char* refused = !screenshotFile.empty() ? Name(Id::Screenshot)
                              : timedemo              ? Name(Id::Timedemo)
                              : framesPerSecond > 0.0 ? Name(Id::Fps)
                                                      : nullptr;
        if (refused != nullptr) {
            ReportError("%s draws nothing and runs the ticks as fast as it can: %s cannot go with it",
                        Name(Id::Headless), refused);
            return Outcome::ExitError;
        }
        // A guest's match ends where the host's does.
        if (!hasFrameLimit && playFile.empty() && !drive && !Joins()) {
            // "--headless" alone would have nothing to stop it and is refused, while "--headless
            // --frames 600" passes.
            ReportError("%s needs an end: give %s, or %s (it ends after the demo), or %s (it ends with "
                        "its input)",
                        Name(Id::Headless), Name(Id::Frames), Name(Id::Play), Name(Id::Drive));
            return Outcome::ExitError;
        }
    }
    if (NetworkMatch()) {
        // The match is the host's, with its choices (how it is heard is each player's);
        // its input is the player's, or a demo's.
        const bool namesAMatchChoice = std::any_of(table.begin(), table.end(), [this](const Row& row) {
            // A demo key marks a setting as part of the match, so a guest is refused --rules or
            // --players but may still use --mute.
            return row.choice != nullptr && row.choice->demoKey != nullptr && this->*row.choice->given;
        });
        // The order matters for the message: with both --host and --join given, this picks --join
        // as the one refused, and the text below names --host as the one it conflicts with.
        const char* refused = Hosts() && Joins()             ? Name(Id::Join)
                              : drive                        ? Name(Id::Drive)
                              : timedemo                     ? Name(Id::Timedemo)
                              : Joins() && namesAMatchChoice ? "an option naming a choice of the match"
                                                             : nullptr;
        if (refused != nullptr) {
            ReportError("%s plays a match between two machines: %s cannot go with it",
                        Name(Hosts() ? Id::Host : Id::Join), refused);
            return Outcome::ExitError;
        }
    }
    // The two ask for opposite things: one ties ticks to the frames drawn, the other to real time.
    if (unpaced && framesPerSecond > 0.0) {
        ReportError("%s runs one tick per frame drawn: %s cannot go with it", Name(Id::Unpaced),
                    Name(Id::Fps));
        return Outcome::ExitError;
    }
    if (!screenshotFile.empty()) {
        if (!hasFrameLimit) {
            ReportError("%s saves the last frame of a run that %s ends: give %s too", Name(Id::Screenshot),
                        Name(Id::Frames), Name(Id::Frames));
            return Outcome::ExitError;
        }
        // Session takes the picture when the frame number plus one equals the limit, which needs a
        // limit of at least 1. A missing limit was refused just above, so 0 here is one the player
        // typed.
        if (frameLimit == 0) {
            ReportError("%s saves the last frame, but %s 0 draws none: give %s 1 or more",
                        Name(Id::Screenshot), Name(Id::Frames), Name(Id::Frames));
            return Outcome::ExitError;
        }
    }
    return Outcome::Run;
}
