#include "DataLocation.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

// tools/Install.cmake gives the folder the game is installed in, below the prefix, and
// the installed data folder's path from there (each whole where a packager gave it so).
#if !defined(RINKVANE_GAME_FOLDER) || !defined(RINKVANE_DATA_FROM_GAME)
#error "tools/Install.cmake gives RINKVANE_GAME_FOLDER and RINKVANE_DATA_FROM_GAME"
#endif

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

/// The installed data folder of the running program, links and ".." resolved, or ""
/// when the program does not lie in an install's game folder (a build run where it was
/// built) or its install has no data folder.
std::string InstalledDataFolder() {
    // The kernel's own name for the running program, its links resolved: the file in
    // the install, whatever name or link started it.
    char program[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program);
    if (length <= 0 || length >= static_cast<ssize_t>(sizeof program))
        return std::string();
    const std::string path(program, static_cast<std::size_t>(length));
    const std::string folder = path.substr(0, path.rfind('/'));
    const std::string gameFolder(RINKVANE_GAME_FOLDER);
    if (!EndsWith(folder, gameFolder.front() == '/' ? gameFolder : "/" + gameFolder))
        return std::string();
    std::string candidate(RINKVANE_DATA_FROM_GAME);
    if (candidate.front() != '/')
        candidate = folder + "/" + candidate;
    char* resolved = realpath(candidate.c_str(), nullptr);
    if (resolved == nullptr)
        return std::string();
    const std::string data(resolved);
    std::free(resolved);
    struct stat info;
    return stat(data.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? data : std::string();
}

} // namespace

DataFolder FindDataFolder(const std::string& given) {
    return DataFolder(given.empty() ? InstalledDataFolder() : given);
}
