#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

// Files from outside, read and written so that nothing the player points the game at
// (a FIFO, a device, a folder, a loop of links, a file of gigabytes, a pipe whose
// reader went away) can make it wait for ever or fill the memory.

/// How ReadWholeFile ended.
enum class ReadOutcome {
    Ok,
    /// open() failed; `error` holds its errno.
    CannotOpen,
    /// A folder, a FIFO, a device, a socket or a loop of links: only regular files are
    /// read. `error` holds open's errno where it refused.
    NotAFile,
    /// More bytes than the limit.
    TooLarge,
    /// read() failed; `error` holds its errno.
    CannotRead,
};

struct FileRead {
    ReadOutcome outcome = ReadOutcome::Ok;
    int error = 0;
    /// What was wrong, in a few words that follow the file's name: "is missing",
    /// "is a FIFO, not a file", "is larger than the 4194304 bytes such a file may
    /// hold". Empty when the read went well.
    std::string problem;
};

/// Reads the regular file at `path` whole into `bytes`, at most `limit` bytes. The file
/// is opened without waiting (a FIFO with no writer would block a plain open), looked at
/// before a byte is read, and read in blocks up to one past the limit, so a file that
/// grows, or lies about its size as files under /proc do, still stops there.
FileRead ReadWholeFile(const char* path, std::size_t limit, std::string& bytes);

/// ReadWholeFile for a file the program reads for itself (a picture, a font): false,
/// the problem reported after the file's name, when it was not read whole. A file that
/// cannot be opened is told with the system's reason ("cannot open (No such file or
/// directory)").
bool ReadWholeFileOrReport(const char* path, std::size_t limit, std::string& bytes);

/// What stands at a path that is not a regular file, in the words every reader and
/// every output uses after the file's name: "is a folder, not a file", "is a FIFO, not
/// a file", "is a device, not a file", "is a socket, not a file".
const char* NotAFileText(mode_t mode);
/// The same words for a path that open() refused with `error`, where what stands there
/// is why, and "is a loop of symbolic links"; empty when it is not. A socket refuses
/// open() as a FIFO without a reader does: this tells them apart.
std::string NotAFileText(const char* path, int error);

/// How long an output FIFO waits for its reader to come, and a reader that takes
/// nothing may keep a write waiting, before the output is given up, unless the program
/// chooses another wait.
constexpr int DefaultOutputWaitSeconds = 5;

/// The system's reason an open or a write failed, in our words where its own are
/// misleading: a loop of symbolic links, a FIFO without a reader, a stalled reader
/// (both named with `waitSeconds`, the wait the output was given).
std::string FileErrorText(int error, int waitSeconds = DefaultOutputWaitSeconds);

/// An output file opened by OpenOutput.
struct OpenedOutput {
    /// -1 when it could not be opened.
    int descriptor = -1;
    /// This open made the file (through links, where they lead), at `createdAt`.
    bool created = false;
    std::string createdAt;
    /// open's errno when it failed.
    int error = 0;
    /// Why it failed when what stands there can take no output: NotAFileText's words
    /// for a folder, a socket or a loop of links. Empty for any other failure.
    std::string problem;
};

/// Opens `path` for writing without ever blocking, made if missing (where a link
/// leads, for a link to no file yet) and otherwise left as it is: the caller empties
/// it with EmptyOutput once it knows the file is the output's alone. A FIFO waits up to
/// `waitSeconds` for a reader, then fails with ENXIO. The descriptor is close-on-exec;
/// on a pipe or FIFO it stays non-blocking, for WriteFully.
OpenedOutput OpenOutput(const char* path, int waitSeconds);
/// Empties the regular file open as `descriptor` (a FIFO or a device is left as it is).
/// 0, or the errno of the failure.
int EmptyOutput(int descriptor);

/// Writes all `size` bytes, at `offset` with pwrite when offset >= 0, else where the file
/// stands. A reader that takes nothing for `waitSeconds` fails the write with
/// ETIMEDOUT. Returns 0, or the errno of the failure (EIO for a write that took nothing).
int WriteFully(int descriptor, const void* bytes, std::size_t size, int waitSeconds, off_t offset = -1);

/// Points each of the standard descriptors 0, 1 and 2 that is closed at /dev/null, so
/// that the first file the program opens cannot take one of their numbers and receive
/// what is meant for standard output or standard error.
void MakeStandardDescriptorsSafe();
