/*
 * Opens the run's output paths, compares the open files by device and inode, and hands each
 * descriptor on once. Open fills m_files in the order of Output, so OutputKinds, paths and ids
 * must keep that same order. A refusal goes through Abandon, which the destructor also calls. Take
 * replaces the stored descriptor with -1, and from then on Abandon neither closes nor removes that
 * file.
 */
#include "OutputFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Options.h"
#include "Report.h"

namespace {

/// What each output is called in messages, in the order of OutputFiles::Output.
constexpr const char* OutputKinds[] = {"demo file", "trace file", "screenshot file", "sound file"};

// Inode numbers repeat from one file system to another, so only device and inode together tell
// files apart. An Identity left at its defaults matches nothing, not even another unknown one.
struct Identity {
    bool known = false;
    dev_t device = 0;
    ino_t inode = 0;
};

/// What the file is, for telling two names of one file apart; unknown for a character
/// device, which takes any number of writers.
Identity IdentityOf(const struct stat& info) {
    Identity identity;
    identity.known = !S_ISCHR(info.st_mode);
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    return identity;
}

// A failed fstat gives an unknown identity, which counts as no match rather than as a refusal.
Identity IdentityOf(int descriptor) {
    struct stat info;
    return ::fstat(descriptor, &info) == 0 ? IdentityOf(info) : Identity();
}

bool SameFile(const Identity& a, const Identity& b) {
    return a.known && b.known && a.device == b.device && a.inode == b.inode;
}

void ReportOneFile(const char* firstOption, const std::string& firstPath, const char* secondOption,
                   const std::string& secondPath) {
    ReportError("%s %s and %s %s name one file: writing one would destroy the other; give each its own file",
                firstOption, Quoted(firstPath, Quoted::NameBytes).c_str(), secondOption,
                Quoted(secondPath, Quoted::NameBytes).c_str());
}

} // namespace

OutputFiles::~OutputFiles() {
    Abandon();
}

void OutputFiles::Abandon() {
    for (File& file : m_files) {
        if (file.opened.descriptor < 0)
            continue;
        ::close(file.opened.descriptor);
        // Makes a second call harmless: after a failed Open the destructor comes here again, and
        // by then the number could belong to another open file.
        file.opened.descriptor = -1;
        // Removes the place recorded at creation, not `path`: if that were a symbolic link, unlink
        // would take the link and leave its target.
        if (file.opened.created)
            ::unlink(file.opened.createdAt.c_str());
    }
}

bool OutputFiles::Open(const Options& options, const std::string& settingsPath) {
    const std::string* paths[Count] = {&options.recordFile, &options.traceFile, &options.screenshotFile,
                                       &options.soundFile};
    const Options::Id ids[Count] = {Options::Id::Record, Options::Id::Trace, Options::Id::Screenshot,
                                    Options::Id::SoundTo};
    for (int i = 0; i < Count; ++i) {
        File& file = m_files[i];
        file.option = Options::Name(ids[i]);
        file.path = *paths[i];
        if (file.path.empty())
            continue;
        file.opened = OpenOutput(file.path.c_str(), options.outputWaitSeconds);
        if (file.opened.descriptor >= 0)
            continue;
        const std::string name = Quoted(file.path, Quoted::NameBytes).c_str();
        if (!file.opened.problem.empty())
            ReportError("%s: the %s %s", name.c_str(), OutputKinds[i], file.opened.problem.c_str());
        else
            ReportError("%s: cannot open %s for writing: %s", name.c_str(), OutputKinds[i],
                        FileErrorText(file.opened.error, options.outputWaitSeconds).c_str());
        // If the screenshot fails at i = 2, the demo and trace files opened before it are closed,
        // and removed if this run made them.
        Abandon();
        return false;
    }

    // The demo played, once it has been read, is only looked at.
    Identity played;
    if (!options.playFile.empty()) {
        // O_NONBLOCK keeps a FIFO with no writer from blocking the open. If the open fails,
        // `played` stays unknown and matches no output.
        const int descriptor = ::open(options.playFile.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (descriptor >= 0) {
            played = IdentityOf(descriptor);
            ::close(descriptor);
        }
    }
    const char* playOption = Options::Name(options.timedemo ? Options::Id::Timedemo : Options::Id::Play);
    // The settings file is never opened here: the run writes it only as it ends. An
    // output made just now where it would be is found as that file, through any link.
    Identity settings;
    struct stat info;
    if (!settingsPath.empty() && ::stat(settingsPath.c_str(), &info) == 0)
        settings = IdentityOf(info);

    for (int i = 0; i < Count; ++i) {
        const File& file = m_files[i];
        if (file.opened.descriptor < 0)
            continue;
        const Identity identity = IdentityOf(file.opened.descriptor);
        bool shared = false;
        if (SameFile(identity, played)) {
            ReportOneFile(playOption, options.playFile, file.option, file.path);
            shared = true;
        }
        // Looking only at earlier outputs meets each pair once: with --record a --trace a, the
        // match comes at i = 1, j = 0. `shared` stops the search, so one message is reported.
        for (int j = 0; j < i && !shared; ++j) {
            if (m_files[j].opened.descriptor >= 0 &&
                SameFile(identity, IdentityOf(m_files[j].opened.descriptor))) {
                ReportOneFile(m_files[j].option, m_files[j].path, file.option, file.path);
                shared = true;
            }
        }
        if (!shared && SameFile(identity, settings)) {
            ReportOneFile(file.option, file.path, "the settings file", settingsPath);
            shared = true;
        }
        if (shared) {
            Abandon();
            return false;
        }
    }
    return true;
}

// The caller owns the returned descriptor and must close it; a second call for the same output
// returns -1.
int OutputFiles::Take(Output output) {
    OpenedOutput& opened = m_files[static_cast<int>(output)].opened;
    const int descriptor = opened.descriptor;
    opened.descriptor = -1;
    return descriptor;
}
