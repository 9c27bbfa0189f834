/*
 * Compares the demo file and the output files the options name, pair by pair, and reports the
 * first two that turn out to be one file. Empty paths are dropped first, so only files really
 * named take part. A pair is judged by device and inode when both exist, and by resolved path when
 * neither does.
 */
#include "SharedFiles.h"

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <vector>

#include "Options.h"
#include "Report.h"

namespace {

// Both pointers are borrowed: the path belongs to the Options given to FilesAreApart, which must
// outlive the list.
struct NamedFile {
    const char* option;
    const std::string* path;
};

/// The path as it will be opened: absolute, normal, with the links of its existing
/// part followed.
std::string Resolved(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error).lexically_normal();
    if (error)
        return path;
    // Made absolute first: with no part of a relative path there, nothing would be.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
    return error ? absolute.string() : resolved.string();
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first, second;
    const bool firstExists = ::stat(a.c_str(), &first) == 0;
    const bool secondExists = ::stat(b.c_str(), &second) == 0;
    if (firstExists && secondExists) {
        // Testing one side is enough: if only the second is a character device, the comparison
        // below tells them apart anyway.
        if (S_ISCHR(first.st_mode))
            return false;
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    }
    if (firstExists != secondExists)
        return false;
    // Neither can be looked up, so there is no inode to compare and the spelled-out paths decide.
    return Resolved(a) == Resolved(b);
}

} // namespace

bool FilesAreApart(const Options& options) {
    std::vector<NamedFile> files;
    if (!options.playFile.empty())
        files.push_back(
            {Options::Name(options.timedemo ? Options::Id::Timedemo : Options::Id::Play), &options.playFile});
    const NamedFile outputs[] = {{Options::Name(Options::Id::Record), &options.recordFile},
                                 {Options::Name(Options::Id::Trace), &options.traceFile},
                                 {Options::Name(Options::Id::Screenshot), &options.screenshotFile},
                                 {Options::Name(Options::Id::SoundTo), &options.soundFile}};
    for (const NamedFile& output : outputs)
        if (!output.path->empty())
            files.push_back(output);
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Starting after i tests each pair once and no file against itself: three files give 0-1,
        // 0-2 and 1-2.
        for (std::size_t j = i + 1; j < files.size(); ++j) {
            if (!SameFile(*files[i].path, *files[j].path))
                continue;
            ReportError("%s %s and %s %s name one file: writing one would destroy the other; give each "
                        "its own file",
                        files[i].option, Quoted(*files[i].path, Quoted::NameBytes).c_str(), files[j].option,
                        Quoted(*files[j].path, Quoted::NameBytes).c_str());
            return false;
        }
    }
    return true;
}
