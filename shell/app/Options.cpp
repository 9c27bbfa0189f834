#include "Options.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "Controls.h"
#include "Demo.h"
#include "Version.h"
#include "Report.h"
#include "SharedFiles.h"

namespace {
/// The paces --fps accepts. Beyond the highest the waits are shorter than the
/// clock's resolution and the option means nothing; below the lowest a tick's period
/// grows past what the clock can count.
constexpr double MinFramesPerSecond = 1.0;
constexpr double MaxFramesPerSecond = 1000.0;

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

/// Why no file can be written at `path`, or nullptr when one can. The screenshot is
/// written only when the run ends, so a path that cannot take it is refused before
/// a window opens, as the demo recording and the trace are.
const char* WriteProblem(const char* path) {
    struct stat info;
    if (stat(path, &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return "it is a folder";
        return access(path, W_OK) == 0 ? nullptr : std::strerror(errno);
    }
    const std::string text(path);
    const std::size_t slash = text.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : text.substr(0, slash);
    if (stat(folder.c_str(), &info) != 0)
        return std::strerror(errno);
    if (!S_ISDIR(info.st_mode))
        return std::strerror(ENOTDIR);
    return access(folder.c_str(), W_OK | X_OK) == 0 ? nullptr : std::strerror(errno);
}

/// The controls for --help, a line each: the keys or buttons, then what they do.
std::string ControlLines() {
    std::string lines;
    for (const Control& control : AllControls()) {
        std::string keys = ControlInputNames(control).text;
        keys.resize(std::max<std::size_t>(keys.size(), 18), ' ');
        lines += "  " + keys + " " + control.words + "\n";
    }
    return lines;
}
} // namespace

std::string Options::Usage() {
    return "Usage: rinkvane [options]\n"
           "A table game: start play with B, fire your flippers with the mouse buttons.\n"
           "Run it from the folder that holds its data files.\n"
           "\n"
           "Options:\n"
           "  --play FILE        play the input events of a recorded demo (live input is ignored)\n"
           "  --record FILE      record every input event into FILE as a demo\n"
           "  --frames N         end with exit code 0 right after tick N\n"
           "  --trace FILE       write one JSON line of game state after every tick\n"
           "  --screenshot FILE  save a picture of the last tick as PNG when --frames ends the run\n"
           "  --timedemo FILE    play FILE as fast as possible and print the frame times;\n"
           "                     ends one tick after the demo's last event unless --frames is given\n"
           "  --fps N            run N ticks a second of real time, N from 1 to 1000\n"
           "                     (unpaced: one tick per frame drawn)\n"
           "  --headless         run the ticks with no window: with --play, --frames, --trace, --record,\n"
           "                     --sound-to\n"
           "  --mute             start with the sound off (K switches it on and off)\n"
           "  --sound-to FILE    mix the sound into FILE as a WAV instead of playing it: 48000 samples\n"
           "                     a second, 800 a tick, so the file keeps time with the ticks\n"
           "  --computer LEVEL   the computer's level at the start: easy, normal (the default) or hard\n"
           "                     (D steps through them in play)\n"
           "  --players N        1 (you against the computer, the default) or 2 (a second player\n"
           "                     plays the left end with Q and W; G switches in play)\n"
           "  --no-settings      start with the default players, level and sound, and remember\n"
           "                     nothing (else they are kept in $XDG_CONFIG_HOME/rinkvane/settings,\n"
           "                     ~/.config/rinkvane/settings by default)\n"
           "  --help, -h         show this text\n"
           "  --version          show the version\n"
           "\n"
           "Controls:\n" +
           ControlLines() +
           "\n"
           "Exit codes: 0 the run ended as asked; 1 the X display could not be opened, or was\n"
           "lost mid-run; 2 a refused option, demo or output file, before a window opened; 3 the run ended, "
           "but the trace, recording,\n"
           "screenshot, sound file or timedemo line could not be written whole (the message\n"
           "says which).\n";
}

Settings Options::StartingChoices(const Settings& remembered) const {
    Settings choices = remembered;
    if (playersGiven)
        choices.twoPlayers = twoPlayers;
    if (computerGiven)
        choices.computerLevel = computerLevel;
    if (mute)
        choices.soundOn = false;
    return choices;
}

Options::Outcome Options::Parse(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const char* option = argv[i];
        if (std::strcmp(option, "--help") == 0 || std::strcmp(option, "-h") == 0) {
            std::fputs(Usage().c_str(), stdout);
            return Outcome::ExitOk;
        }
        if (std::strcmp(option, "--version") == 0) {
            std::printf("%s %s\n", ProgramName, ProgramVersion);
            return Outcome::ExitOk;
        }
        if (std::strcmp(option, "--headless") == 0) {
            headless = true;
            continue;
        }
        if (std::strcmp(option, "--mute") == 0) {
            mute = true;
            continue;
        }
        if (std::strcmp(option, "--no-settings") == 0) {
            noSettings = true;
            continue;
        }
        const bool takesValue =
            std::strcmp(option, "--play") == 0 || std::strcmp(option, "--record") == 0 ||
            std::strcmp(option, "--frames") == 0 || std::strcmp(option, "--trace") == 0 ||
            std::strcmp(option, "--screenshot") == 0 || std::strcmp(option, "--timedemo") == 0 ||
            std::strcmp(option, "--fps") == 0 || std::strcmp(option, "--sound-to") == 0 ||
            std::strcmp(option, "--computer") == 0 || std::strcmp(option, "--players") == 0;
        if (!takesValue) {
            ReportError("unknown option '%s' (try --help)", Quoted(option).c_str());
            return Outcome::ExitError;
        }
        if (i + 1 >= argc || argv[i + 1][0] == '\0') {
            ReportError("option %s needs a value (try --help)", option);
            return Outcome::ExitError;
        }
        const char* value = argv[++i];
        if (std::strcmp(option, "--play") == 0 || std::strcmp(option, "--timedemo") == 0) {
            if (!playFile.empty()) {
                ReportError("only one demo can play: --play and --timedemo name one file between them");
                return Outcome::ExitError;
            }
            playFile = value;
            timedemo = std::strcmp(option, "--timedemo") == 0;
        } else if (std::strcmp(option, "--record") == 0) {
            recordFile = value;
        } else if (std::strcmp(option, "--trace") == 0) {
            traceFile = value;
        } else if (std::strcmp(option, "--screenshot") == 0) {
            screenshotFile = value;
        } else if (std::strcmp(option, "--sound-to") == 0) {
            soundFile = value;
        } else if (std::strcmp(option, "--players") == 0) {
            if (std::strcmp(value, "1") != 0 && std::strcmp(value, "2") != 0) {
                ReportError("--players needs 1 or 2, not '%s'", Quoted(value).c_str());
                return Outcome::ExitError;
            }
            twoPlayers = value[0] == '2';
            playersGiven = true;
        } else if (std::strcmp(option, "--computer") == 0) {
            if (!ComputerLevelFromName(value, computerLevel)) {
                ReportError("--computer needs easy, normal or hard, not '%s'", Quoted(value).c_str());
                return Outcome::ExitError;
            }
            computerGiven = true;
        } else if (std::strcmp(option, "--frames") == 0) {
            if (!Demo::ParseFrame(value, frameLimit)) {
                ReportError("--frames needs a whole number of frames from 0 to %llu, not '%s'",
                            Demo::MaxFrame, Quoted(value).c_str());
                return Outcome::ExitError;
            }
            hasFrameLimit = true;
        } else {
            if (!ParseRate(value, framesPerSecond)) {
                ReportError("--fps needs a number of frames a second from %g to %g, not '%s'",
                            MinFramesPerSecond, MaxFramesPerSecond, Quoted(value).c_str());
                return Outcome::ExitError;
            }
        }
    }
    if (headless) {
        // Without a window nothing is drawn, and nothing waits for the clock.
        const char* refused = !screenshotFile.empty() ? "--screenshot"
                              : timedemo              ? "--timedemo"
                              : framesPerSecond > 0.0 ? "--fps"
                                                      : nullptr;
        if (refused != nullptr) {
            ReportError("--headless draws nothing and runs the ticks as fast as it can: %s cannot go with it",
                        refused);
            return Outcome::ExitError;
        }
        if (!hasFrameLimit && playFile.empty()) {
            ReportError("--headless needs an end: give --frames, or --play (it ends after the demo)");
            return Outcome::ExitError;
        }
    }
    if (!screenshotFile.empty()) {
        if (!hasFrameLimit) {
            ReportError("--screenshot saves the last frame of a run that --frames ends: give --frames too");
            return Outcome::ExitError;
        }
        if (frameLimit == 0) {
            ReportError(
                "--screenshot saves the last frame, but --frames 0 draws none: give --frames 1 or more");
            return Outcome::ExitError;
        }
        if (const char* problem = WriteProblem(screenshotFile.c_str())) {
            ReportError("--screenshot %s: cannot be written: %s",
                        Quoted(screenshotFile, Quoted::NameBytes).c_str(), problem);
            return Outcome::ExitError;
        }
    }
    if (!FilesAreApart(*this))
        return Outcome::ExitError;
    return Outcome::Run;
}
