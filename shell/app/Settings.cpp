#include "Settings.h"

#include <cerrno>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "FileAccess.h"
#include "Report.h"

namespace SettingsFile {
namespace {

/// Links followed to the file before the chain counts as a loop, as the system counts.
constexpr int MaxLinks = 40;

/// What an editor may put before the first line of a UTF-8 text.
constexpr const char* ByteOrderMark = "\xEF\xBB\xBF";

/// What a line with a key the game does not know is told.
constexpr const char* KnownKeys =
    "the keys this game knows are players, computer, sound, volume, rules, focus-pause and fullscreen";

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
/// has, with `why` saying which values it has, or when the key is unknown.
bool TakeValue(const std::string& key, const std::string& value, Settings& settings, std::string& why) {
    // A NUL byte would end the value early for what reads it as a C string: "hard\0junk"
    // is no more a level than "hardjunk" is.
    const bool text = value.find('\0') == std::string::npos;
    if (key == "players") {
        why = "players is 1 or 2";
        return text && TakeEither(value, "1", "2", settings.twoPlayers);
    } else if (key == "computer") {
        why = "computer is " + ComputerLevelNames(", ", " or ");
        return text && ComputerLevelFromName(value.c_str(), settings.computerLevel);
    } else if (key == "sound") {
        why = "sound is on or off";
        return text && TakeEither(value, "off", "on", settings.soundOn);
    } else if (key == "volume") {
        why = "volume is a whole number from 0 to 10";
        static_assert(Sound::MaxVolume == 10, "the text above names the loudest step");
        if (value.empty() || value.size() > 2 || value.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const int volume = std::atoi(value.c_str());
        if (volume > Sound::MaxVolume)
            return false;
        settings.volume = volume;
        return true;
    } else if (key == "rules") {
        why = "rules is " + RuleSetNames(", ", " or ");
        return text && RuleSetFromName(value.c_str(), settings.rules);
    } else if (key == "focus-pause") {
        why = "focus-pause is on or off";
        return text && TakeEither(value, "off", "on", settings.focusPause);
    } else if (key == "fullscreen") {
        why = "fullscreen is on or off";
        return text && TakeEither(value, "off", "on", settings.fullscreen);
    }
    why = KnownKeys;
    return false;
}

/// The null device's numbers, the same on every Linux system whatever its path.
constexpr unsigned NullDeviceMajor = 1;
constexpr unsigned NullDeviceMinor = 3;

bool IsNullDevice(const struct stat& info) {
    return S_ISCHR(info.st_mode) && major(info.st_rdev) == NullDeviceMajor &&
           minor(info.st_rdev) == NullDeviceMinor;
}

/// Whether `path`, its links followed, is the null device, wherever it is named from.
bool IsNullDevice(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && IsNullDevice(info);
}

/// What the reader says stands at `path`: "is a FIFO, not a file" and the like.
std::string KindOf(const std::string& path) {
    std::string bytes;
    const std::string problem = ReadWholeFile(path.c_str(), MaxFileBytes, bytes).problem;
    // Empty when a regular file took the place of what was looked at a moment before.
    return problem.empty() ? "is not a regular file" : problem;
}

std::string CannotBeWritten(int error) {
    return "cannot be written (" + FileErrorText(error) + ")";
}

/// Where a save of the settings lands, as far as it could be seen before writing.
struct Destination {
    /// The path written: the settings path, or the end of its links.
    std::string file;
    /// Whether something stands there already; `info` is then its lstat.
    bool exists = false;
    struct stat info = {};
    /// Why it must be left as it is, as a few words after "the settings file"; empty
    /// when it may be written.
    std::string refusal;
    /// The null device: nothing is written and nothing said.
    bool forgets = false;
};

/// Follows the links from `path` to what they lead to, and judges whether it may be
/// replaced.
Destination Follow(const std::string& path) {
    Destination destination;
    destination.file = path;
    for (int links = 0;; ++links) {
        struct stat& info = destination.info;
        if (::lstat(destination.file.c_str(), &info) != 0) {
            // Missing: the file is made, in the folder the last link names.
            if (errno != ENOENT)
                destination.refusal = CannotBeWritten(errno);
            return destination;
        }
        if (S_ISLNK(info.st_mode)) {
            if (links == MaxLinks) {
                destination.refusal = KindOf(path);
                return destination;
            }
            char to[PATH_MAX];
            const ssize_t size = ::readlink(destination.file.c_str(), to, sizeof to);
            if (size <= 0 || static_cast<std::size_t>(size) >= sizeof to) {
                destination.refusal = CannotBeWritten(size < 0 ? errno : ENAMETOOLONG);
                return destination;
            }
            const std::string next(to, static_cast<std::size_t>(size));
            destination.file =
                next[0] == '/' ? next : destination.file.substr(0, destination.file.rfind('/') + 1) + next;
            continue;
        }
        destination.exists = true;
        if (S_ISREG(info.st_mode)) {
            // The mode bits are the player's word, whoever runs the game: root may write
            // over anything, and must not write over this.
            if ((info.st_mode & S_IWUSR) == 0) {
                char mode[8];
                std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
                destination.refusal = std::string("is read-only (mode ") + mode + ")";
            } else if (info.st_nlink > 1) {
                destination.refusal =
                    "has " + std::to_string(info.st_nlink) + " hard links, which writing it anew would split";
            }
        } else if (IsNullDevice(info)) {
            destination.forgets = true;
        } else {
            destination.refusal = KindOf(path);
        }
        return destination;
    }
}

/// 0, or ENAMETOOLONG when `path`, or a name in it, is longer than the system takes:
/// checked before any folder is made for it.
int CheckLength(const std::string& path) {
    if (path.size() >= PATH_MAX)
        return ENAMETOOLONG;
    for (std::size_t start = 0; start < path.size();) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end - start > NAME_MAX)
            return ENAMETOOLONG;
        start = end + 1;
    }
    return 0;
}

/// Makes each missing folder of `folder`'s path, private to the player as a folder of
/// settings should be, and adds those it made to `made`. 0, or the errno of the first
/// that could not be made.
int MakeFolders(const std::string& folder, std::vector<std::string>& made) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) == 0)
            made.push_back(part);
        else if (errno != EEXIST)
            return errno;
        if (slash == std::string::npos)
            return 0;
    }
}

/// The process id in the name of a temporary file this game made for `name` (a name
/// of `TemporaryPattern`), else 0.
pid_t TemporaryWriter(const std::string& entry, const std::string& name) {
    if (entry.compare(0, name.size(), name) != 0 || entry.size() <= name.size() || entry[name.size()] != '.')
        return 0;
    const std::size_t digits = name.size() + 1;
    const std::size_t dot = entry.find('.', digits);
    // mkstemp's six letters and digits, after the dot.
    constexpr std::size_t Random = 6;
    if (dot == std::string::npos || dot == digits || dot - digits > 9 || entry[digits] == '0' ||
        entry.size() != dot + 1 + Random)
        return 0;
    for (std::size_t i = digits; i < entry.size(); ++i)
        if (i != dot && !std::isalnum(static_cast<unsigned char>(entry[i])))
            return 0;
    if (entry.find_first_not_of("0123456789", digits) != dot)
        return 0;
    return static_cast<pid_t>(std::atol(entry.c_str() + digits));
}

std::string TemporaryPattern(const std::string& name) {
    return name + "." + std::to_string(::getpid()) + ".XXXXXX";
}

/// Removes the temporary files in `folder` that a run killed while writing `name`
/// left: those whose writer is gone. Another run's temporary, still being written, and
/// every other file stay.
void RemoveDeadTemporaries(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t writer = TemporaryWriter(entry->d_name, name);
        struct stat info;
        if (writer > 0 && ::kill(writer, 0) != 0 && errno == ESRCH &&
            ::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

/// Writes `text` into a new file in `folder` and renames it over `destination`'s file,
/// which keeps its mode. 0, or the errno of what failed; the temporary file never stays
/// behind.
int ReplaceFile(const Destination& destination, const std::string& folder, const std::string& name,
                const std::string& text) {
    std::string temporary = folder + "/" + TemporaryPattern(name);
    const int file = ::mkostemp(&temporary[0], O_CLOEXEC);
    if (file < 0)
        return errno;
    // A temporary file of our own: nothing waits on it.
    int error = WriteFully(file, text.data(), text.size(), DefaultOutputWaitSeconds);
    if (error == 0 && destination.exists) {
        const struct stat& old = destination.info;
        // A run as root over a player's file leaves it theirs. Where the owner cannot be
        // given (another player's file) the file becomes the writer's, as any new file.
        if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
            ::fchown(file, old.st_uid, old.st_gid) != 0 && errno != EPERM)
            error = errno;
        // After the owner, which clears the set-id bits.
        if (error == 0 && ::fchmod(file, old.st_mode & 07777) != 0)
            error = errno;
    }
    // On the disk before the name points at it: a crash then leaves the old file or
    // the new one, never an empty one.
    if (error == 0 && ::fsync(file) != 0)
        error = errno;
    if (::close(file) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), destination.file.c_str()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(temporary.c_str());
    return error;
}

/// Writes `text` as `destination`'s file, making the folders it needs and removing
/// them again when the file then cannot be written. 0, or the errno of what failed.
int Write(const Destination& destination, const std::string& text) {
    const std::size_t slash = destination.file.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : destination.file.substr(0, slash);
    const std::string name = destination.file.substr(slash == std::string::npos ? 0 : slash + 1);
    int error = CheckLength(folder + "/" + TemporaryPattern(name));
    std::vector<std::string> made;
    if (error == 0 && !folder.empty())
        error = MakeFolders(folder, made);
    if (error == 0) {
        RemoveDeadTemporaries(folder.empty() ? "/" : folder, name);
        error = ReplaceFile(destination, folder, name, text);
    }
    if (error != 0)
        for (auto part = made.rbegin(); part != made.rend(); ++part)
            ::rmdir(part->c_str());
    return error;
}

} // namespace

Parsed Parse(const std::string& text) {
    Parsed parsed;
    // A file without its version gives no choice of its own: the defaults for everything.
    const auto refused = [](const std::string& error) { return Parsed{Settings(), error, {}}; };
    bool versionSeen = false;
    std::size_t lineNumber = 0;
    const std::size_t bom = std::strlen(ByteOrderMark);
    for (std::size_t start = text.compare(0, bom, ByteOrderMark) == 0 ? bom : 0; start < text.size();) {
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
                return refused("is of a newer game's version (" + quoted + "); this one reads version " +
                               std::to_string(Version));
            if (version != static_cast<unsigned long>(Version))
                return refused("has " + quoted + " where its first line, '" + VersionLine() + "', should be");
            versionSeen = true;
            continue;
        }
        // A line the game cannot use costs that line alone: the others are still the player's.
        const std::size_t equals = line.find('=');
        std::string why;
        if (equals == std::string::npos)
            parsed.ignoredLines.push_back("has " + quoted + ", which is no key=value");
        else if (!TakeValue(Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)),
                            parsed.settings, why))
            parsed.ignoredLines.push_back("has " + quoted + ": " + why);
    }
    if (!versionSeen)
        return refused("has no version line '" + VersionLine() + "': it is empty, or comments alone");
    return parsed;
}

std::string Format(const Settings& settings) {
    return VersionLine() +
           "\n"
           "# The choices this game remembers between runs. Each key's values:\n"
           "# players 1 or 2, computer " +
           ComputerLevelNames(", ", " or ") + ", sound on or off, volume 0 to 10,\n" + "# rules " +
           RuleSetNames(", ", " or ") + ", focus-pause on or off, fullscreen on or off.\n" +
           "players=" + (settings.twoPlayers ? "2" : "1") +
           "\ncomputer=" + ComputerLevelName(settings.computerLevel) +
           "\nsound=" + (settings.soundOn ? "on" : "off") + "\nvolume=" + std::to_string(settings.volume) +
           "\nrules=" + RuleSetName(settings.rules) +
           "\nfocus-pause=" + (settings.focusPause ? "on" : "off") +
           "\nfullscreen=" + (settings.fullscreen ? "on" : "off") + "\n";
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
    if (read.outcome == ReadOutcome::NotAFile && IsNullDevice(path))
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
    const std::size_t ignored = parsed.ignoredLines.size();
    for (std::size_t i = 0; i < ignored && i < MaxIgnoredLinesTold; ++i)
        ReportError("%s: the settings file %s; that line is ignored", name.c_str(),
                    parsed.ignoredLines[i].c_str());
    if (ignored > MaxIgnoredLinesTold)
        ReportError("%s: the settings file has %zu more %s the game cannot use; %s ignored as well",
                    name.c_str(), ignored - MaxIgnoredLinesTold,
                    ignored - MaxIgnoredLinesTold == 1 ? "line" : "lines",
                    ignored - MaxIgnoredLinesTold == 1 ? "it is" : "they are");
    return parsed.settings;
}

bool Save(const std::string& path, const Settings& settings) {
    const Destination destination = Follow(path);
    if (destination.forgets)
        return true;
    std::string refusal = destination.refusal;
    if (refusal.empty()) {
        const int error = Write(destination, Format(settings));
        if (error == 0)
            return true;
        refusal = CannotBeWritten(error);
    }
    ReportError("%s: the settings file %s; the choices of this run are not remembered",
                Quoted(path, Quoted::NameBytes).c_str(), refusal.c_str());
    return false;
}

} // namespace SettingsFile
