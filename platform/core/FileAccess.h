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
    /// A folder, a FIFO, a device or a socket: only regular files are read.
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

/// How long an output FIFO waits for its reader to come, and a reader that takes
/// nothing may keep a write waiting, before the output is given up, unless the program
/// chooses another wait.
constexpr int DefaultOutputWaitSeconds = 5;

/// The system's reason an open or a write failed, in our words where its own are
/// misleading: a loop of symbolic links, a FIFO without a reader, a stalled reader
/// (both named with `waitSeconds`, the wait the output was given).
std::string FileErrorText(int error, int waitSeconds = DefaultOutputWaitSeconds);

/// Opens `path` for writing (created if missing, emptied), without ever
/// blocking: a FIFO waits up to `waitSeconds` for a reader, then fails with ENXIO.
/// The descriptor is close-on-exec; on a pipe or FIFO it stays non-blocking, for
/// WriteFully. -1 with errno set on failure.
int OpenForWriting(const char* path, int waitSeconds);

/// Writes all `size` bytes, at `offset` with pwrite when offset >= 0, else where the file
/// stands. A reader that takes nothing for `waitSeconds` fails the write with
/// ETIMEDOUT. Returns 0, or the errno of the failure (EIO for a write that took nothing).
int WriteFully(int descriptor, const void* bytes, std::size_t size, int waitSeconds, off_t offset = -1);

/// Points each of the standard descriptors 0, 1 and 2 that is closed at /dev/null, so
/// that the first file the program opens cannot take one of their numbers and receive
/// what is meant for standard output or standard error.
void MakeStandardDescriptorsSafe();
