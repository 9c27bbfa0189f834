#include "Settings.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileAccess.h"
#include "Report.h"

namespace SettingsFile {
namespace {

/// Links followed to the file before the chain counts as a loop, as the system counts.
constexpr int MaxLinks = 40;

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string VersionLine() {
    return std::string(Magic) + " " + std::to_string(Version);
}

/// The version a first line names, 0 when it is no version line. A number too large to
/// count is a newer version all the same.
unsigned long VersionOf(const std::string& line) {
    const std::size_t magic = std::strlen(Magic);
    if (line.compare(0, magic, Magic) != 0 || line.size() <= magic ||
        (line[magic] != ' ' && line[magic] != '\t'))
        return 0;
    const std::string number = Trimmed(line.substr(magic));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    errno = 0;
    const unsigned long version = std::strtoul(number.c_str(), nullptr, 10);
    return errno == ERANGE ? ULONG_MAX : version;
}

/// A choice between two words: `second` sets the flag, `first` clears it.
bool TakeEither(const std::string& value, const char* first, const char* second, bool& flag) {
    if (value != first && value != second)
        return false;
    flag = value == second;
    return true;
}

/// Takes `value` for `key` into `settings`; false when the value is not one the key
/// has, with `why` saying which values it has. Unknown keys are taken and ignored.
bool TakeValue(const std::string& key, const std::string& value, Settings& settings, std::string& why) {
    if (key == "players") {
        why = "players is 1 or 2";
        return TakeEither(value, "1", "2", settings.twoPlayers);
    } else if (key == "computer") {
        why = "computer is " + ComputerLevelNames(", ", " or ");
        return ComputerLevelFromName(value.c_str(), settings.computerLevel);
    } else if (key == "sound") {
        why = "sound is on or off";
        return TakeEither(value, "off", "on", settings.soundOn);
    } else if (key == "volume") {
        why = "volume is a whole number from 0 to 10";
        static_assert(Sound::MaxVolume == 10, "the text above names the loudest step");
        if (value.empty() || value.size() > 2 || value.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const int volume = std::atoi(value.c_str());
        if (volume > Sound::MaxVolume)
            return false;
        settings.volume = volume;
    } else if (key == "rules") {
        why = "rules is " + RuleSetNames(", ", " or ");
        return RuleSetFromName(value.c_str(), settings.rules);
    }
    return true;
}

/// Makes each missing folder of `folder`'s path, private to the player as a folder of
/// settings should be. 0, or the errno of the first that could not be made.
int MakeFolders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
        if (slash == std::string::npos)
            return 0;
    }
}

/// Writes `text` into a new file beside `target` and renames it over `target`. 0, or
/// the errno of what failed; the temporary file never stays behind.
int ReplaceFile(const std::string& target, const std::string& text) {
    std::string temporary = target + ".XXXXXX";
    const int file = ::mkostemp(&temporary[0], O_CLOEXEC);
    if (file < 0)
        return errno;
    // A temporary file of our own: nothing waits on it.
    int error = WriteFully(file, text.data(), text.size(), DefaultOutputWaitSeconds);
    // On the disk before the name points at it: a crash then leaves the old file or
    // the new one, never an empty one.
    if (error == 0 && ::fsync(file) != 0)
        error = errno;
    if (::close(file) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(temporary.c_str());
    return error;
}

} // namespace

Parsed Parse(const std::string& text) {
    Parsed parsed;
    // A damaged file gives no choice of its own: the defaults for everything.
    const auto damaged = [](const std::string& error) { return Parsed{Settings(), error}; };
    bool versionSeen = false;
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = Trimmed(text.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        if (line.empty() || line[0] == '#')
            continue;
        const std::string quoted =
            "'" + std::string(Quoted(line).c_str()) + "' on line " + std::to_string(lineNumber);
        if (!versionSeen) {
            const unsigned long version = VersionOf(line);
            if (version > static_cast<unsigned long>(Version))
                return damaged("is of a newer game's version (" + quoted + "); this one reads version " +
                               std::to_string(Version));
            if (version != static_cast<unsigned long>(Version))
                return damaged("has " + quoted + " where its first line, '" + VersionLine() + "', should be");
            versionSeen = true;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            return damaged("has " + quoted + ", which is no key=value");
        std::string why;
        if (!TakeValue(Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)), parsed.settings,
                       why))
            return damaged("has " + quoted + ": " + why);
    }
    if (!versionSeen)
        return damaged("has no version line '" + VersionLine() + "': it is empty, or comments alone");
    return parsed;
}

std::string Format(const Settings& settings) {
    return VersionLine() +
           "\n"
           "# The choices this game remembers between runs. Each key's values:\n"
           "# players 1 or 2, computer " +
           ComputerLevelNames(", ", " or ") + ", sound on or off, volume 0 to 10,\n" + "# rules " +
           RuleSetNames(", ", " or ") + ".\n" + "players=" + (settings.twoPlayers ? "2" : "1") +
           "\ncomputer=" + ComputerLevelName(settings.computerLevel) +
           "\nsound=" + (settings.soundOn ? "on" : "off") + "\nvolume=" + std::to_string(settings.volume) +
           "\nrules=" + RuleSetName(settings.rules) + "\n";
}

std::string PathFrom(const char* xdgConfigHome, const char* home) {
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/')
        return std::string(xdgConfigHome) + "/rinkvane/settings";
    if (home != nullptr && home[0] == '/')
        return std::string(home) + "/.config/rinkvane/settings";
    return "";
}

std::string Path() {
    return PathFrom(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

Settings Load(const std::string& path) {
    std::string text;
    const FileRead read = ReadWholeFile(path.c_str(), MaxFileBytes, text);
    if (read.outcome == ReadOutcome::CannotOpen && read.error == ENOENT)
        return Settings();
    const std::string name = Quoted(path, Quoted::NameBytes).c_str();
    if (read.outcome != ReadOutcome::Ok) {
        ReportError("%s: the settings file %s; the game starts with the default choices", name.c_str(),
                    read.problem.c_str());
        return Settings();
    }
    const Parsed parsed = Parse(text);
    if (!parsed.error.empty())
        ReportError("%s: the settings file %s; the game starts with the default choices", name.c_str(),
                    parsed.error.c_str());
    return parsed.settings;
}

bool Save(const std::string& path, const Settings& settings) {
    // A settings file kept elsewhere through a link (in a folder of the player's own
    // files, say) is written there, and the link stays. The link may lead to no file yet.
    std::string target = path;
    struct stat info;
    for (int links = 0; links < MaxLinks && ::lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
         ++links) {
        char to[PATH_MAX];
        const ssize_t size = ::readlink(target.c_str(), to, sizeof to);
        if (size <= 0 || static_cast<std::size_t>(size) >= sizeof to)
            break;
        const std::string next(to, static_cast<std::size_t>(size));
        target = next[0] == '/' ? next : target.substr(0, target.rfind('/') + 1) + next;
    }
    int error = MakeFolders(target.substr(0, target.rfind('/')));
    if (error == 0)
        error = ReplaceFile(target, Format(settings));
    if (error == 0)
        return true;
    ReportError("%s: the settings file cannot be written (%s); the choices of this run are not remembered",
                Quoted(path, Quoted::NameBytes).c_str(), FileErrorText(error).c_str());
    return false;
}

} // namespace SettingsFile
