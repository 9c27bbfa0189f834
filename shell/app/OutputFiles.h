#pragma once

#include <string>

#include "FileAccess.h"

class Options;

/// The run's outputs (--record, --trace, --sound-to, --screenshot), opened before a
/// byte of any is written, each made where it is missing and otherwise left as it is.
/// Opened, they are looked at as the files they are: no output may be the file of
/// another output, of the demo played, or the settings file the run keeps its choices
/// in, by any route (the same name, a link, a link to no file yet, a hard link, another
/// mount, a path through ".."). Character devices (/dev/null, /dev/full) take any
/// number of writers and are never one file.
class OutputFiles {
public:
    enum class Output { Record, Trace, Screenshot, SoundTo };

    OutputFiles() = default;
    /// Closes what no writer took. A file this run made and no writer took is removed:
    /// a run refused, or one that ended before its screenshot, leaves nothing behind.
    ~OutputFiles();
    OutputFiles(const OutputFiles&) = delete;
    OutputFiles& operator=(const OutputFiles&) = delete;

    /// Opens every output `options` names and checks them against one another, the
    /// demo played and `settingsPath` (empty for a run without settings), which is
    /// only looked at. false, reported once, when an output cannot be opened or is one
    /// file with another: then every file this run made is removed again and every
    /// file that was there is as it was.
    bool Open(const Options& options, const std::string& settingsPath);
    /// The descriptor of `output`, handed to its writer, which empties it, writes and
    /// closes it; -1 when the run has none.
    int Take(Output output);

private:
    static constexpr int Count = 4;
    struct File {
        const char* option = "";
        std::string path;
        OpenedOutput opened;
    };
    void Abandon();

    File m_files[Count];
};
