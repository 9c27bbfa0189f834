#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Game.h"
#include "Sound.h"

/// The player's choices kept from one run to the next: the number of players, the
/// computer's level, the sound, the rules, the pause on focus loss and full screen. The
/// lights and the strengths are not among them: each run starts those afresh.
struct Settings {
    bool twoPlayers = false;
    ComputerLevel computerLevel = ComputerLevel::Normal;
    bool soundOn = true;
    int volume = Sound::MaxVolume;
    /// A new player, and a file from before the rules were a choice, plays match rules.
    RuleSet rules = RuleSet::Match;
    /// The window losing the keyboard focus, or put away, pauses the game.
    bool focusPause = true;
    /// The window starts full screen (F in the last run left it so).
    bool fullscreen = false;

    bool operator==(const Settings& other) const {
        return twoPlayers == other.twoPlayers && computerLevel == other.computerLevel &&
               soundOn == other.soundOn && volume == other.volume && rules == other.rules &&
               focusPause == other.focusPause && fullscreen == other.fullscreen;
    }
    bool operator!=(const Settings& other) const { return !(*this == other); }
};

/// The settings file: a text a person can read and edit.
///
///     rinkvane-settings 1
///     players=1
///     computer=normal
///     sound=on
///     volume=10
///     rules=match
///     focus-pause=on
///     fullscreen=off
///
/// The version line comes first; then one key=value a line, in any order, with blank
/// lines and lines starting with # allowed anywhere. A key left out keeps its default;
/// a key given twice takes its last value. A line the game cannot use (an unknown key,
/// a value the key does not have) costs that line alone; an unknown key is named but
/// does no harm, so a file written by a newer game with keys of its own still reads
/// here. A file without the version line, or of a newer version, is not read at all.
namespace SettingsFile {

/// The first line of every settings file, before its version number.
constexpr const char* Magic = "rinkvane-settings";
/// The version this game writes and reads.
constexpr int Version = 1;
/// The most a settings file may hold: a few dozen bytes are written, and comments a
/// person adds fit many times over.
constexpr std::size_t MaxFileBytes = 64 * 1024;

/// What a text reads as: the settings, or why it cannot be used.
struct Parsed {
    Settings settings;
    /// Empty when the text is used; else why it is refused whole, as a few words that
    /// follow "the settings file", with the line it is on. `settings` are then the defaults.
    std::string error;
    /// The lines of a text that is used which were passed over, each as a few words that
    /// follow "the settings file": the line's number and text, and what it should hold.
    std::vector<std::string> ignoredLines;
};

/// At most this many of a file's ignored lines are told one by one; one more message
/// counts the rest.
constexpr std::size_t MaxIgnoredLinesTold = 3;

/// Reads the text of a settings file.
Parsed Parse(const std::string& text);
/// The text of a settings file holding `settings`, which Parse reads back as they are.
std::string Format(const Settings& settings);

/// Where the settings file is: "rinkvane/settings" under the folder `xdgConfigHome`
/// names when that is an absolute path, else under `home`'s ".config" when `home` is
/// one. Empty when neither is (no settings are read or written then). The arguments
/// are the environment's values, either of them null when unset.
std::string PathFrom(const char* xdgConfigHome, const char* home);
/// PathFrom with this process's XDG_CONFIG_HOME and HOME.
std::string Path();

/// The settings in the file at `path`. A missing file, or a link to the null device
/// (the player's way to have nothing remembered), gives the defaults quietly; one that
/// cannot be read or used gives them with one message naming the file and why. Lines
/// passed over in a file that is used are each told, up to MaxIgnoredLinesTold.
Settings Load(const std::string& path);
/// Writes the whole file at `path` anew: a temporary file beside it, renamed over it,
/// so a reader never meets half a file. The temporary's name holds the writer's
/// process id, and those of writers that have ended (a run killed while writing) are
/// removed on the way. A symbolic link (or a chain of them) is followed and its target
/// written in the target's folder with the target's mode, the link kept. The folders
/// above the file are made (mode 0700) when missing, and removed again when the file
/// then cannot be written. Left as it is, with one message: anything but a regular
/// file at the end of the links, a file whose mode bits make it read-only, a file with
/// other hard links. A link to the null device is left as it is and nothing is said:
/// the player asked for nothing to be kept. false, with one message, when the choices
/// could not be remembered.
bool Save(const std::string& path, const Settings& settings);

} // namespace SettingsFile
