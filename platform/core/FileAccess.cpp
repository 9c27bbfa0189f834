#include "FileAccess.h"

#include "Report.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

/// Closes a descriptor when it leaves scope.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    ~Descriptor() {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_descriptor; }

private:
    int m_descriptor;
};

std::string TooLarge(std::size_t limit) {
    return "is larger than the " + std::to_string(limit) + " bytes such a file may hold";
}

} // namespace

const char* NotAFileText(mode_t mode) {
    if (S_ISDIR(mode))
        return "is a folder, not a file";
    if (S_ISFIFO(mode))
        return "is a FIFO, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "is a device, not a file";
    if (S_ISSOCK(mode))
        return "is a socket, not a file";
    return "is not a regular file";
}

std::string NotAFileText(const char* path, int error) {
    if (error == ELOOP)
        return "is a loop of symbolic links";
    // A socket refuses open() with ENXIO, as a FIFO without a reader does: only what
    // stands there tells them apart.
    struct stat info;
    if (::stat(path, &info) == 0 && !S_ISREG(info.st_mode))
        return NotAFileText(info.st_mode);
    return std::string();
}

std::string FileErrorText(int error, int waitSeconds) {
    const std::string wait = std::to_string(waitSeconds) + (waitSeconds == 1 ? " second" : " seconds");
    switch (error) {
    case ELOOP:
        return "a loop of symbolic links";
    case ENXIO:
        return "no reader opened the FIFO within " + wait;
    case ETIMEDOUT:
        return "the reader took nothing for " + wait;
    default:
        return std::strerror(error);
    }
}

FileRead ReadWholeFile(const char* path, std::size_t limit, std::string& bytes) {
    bytes.clear();
    FileRead result;
    // O_NONBLOCK: opening a FIFO to read waits for a writer otherwise.
    const Descriptor file(::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0) {
        result.error = errno;
        result.problem = NotAFileText(path, errno);
        result.outcome = result.problem.empty() ? ReadOutcome::CannotOpen : ReadOutcome::NotAFile;
        if (result.problem.empty())
            result.problem = errno == ENOENT ? "is missing"
                                             : std::string("cannot be opened (") + std::strerror(errno) + ")";
        return result;
    }
    struct stat info;
    if (::fstat(file.Get(), &info) != 0) {
        result.outcome = ReadOutcome::CannotRead;
        result.error = errno;
        result.problem = std::string("cannot be read (") + std::strerror(errno) + ")";
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.outcome = ReadOutcome::NotAFile;
        result.problem = NotAFileText(info.st_mode);
        return result;
    }
    // The size is checked before anything is allocated: a sparse file of gigabytes
    // costs nothing to make.
    if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > limit) {
        result.outcome = ReadOutcome::TooLarge;
        result.problem = TooLarge(limit);
        return result;
    }
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            // The file may have grown since it was looked at: one more block shows it.
            if (got > limit) {
                bytes.clear();
                result.outcome = ReadOutcome::TooLarge;
                result.problem = TooLarge(limit);
                return result;
            }
            bytes.resize(got + std::min<std::size_t>(limit + 1 - got, 64 * 1024));
        }
        const ssize_t n = ::read(file.Get(), &bytes[got], bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            bytes.clear();
            result.outcome = ReadOutcome::CannotRead;
            result.error = errno;
            result.problem = std::string("cannot be read (") + std::strerror(errno) + ")";
            return result;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return result;
}

namespace {

/// open() for writing, asked again while a FIFO has no reader, until one comes or
/// `waitSeconds` are over (then ENXIO). Non-blocking, so a FIFO never holds it up.
int OpenWaitingForReader(const char* path, int flags, int waitSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds);
    int descriptor = -1;
    while ((descriptor = ::open(path, flags | O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666)) < 0) {
        if (errno == EINTR)
            continue;
        const int error = errno;
        struct stat info;
        if (error != ENXIO || std::chrono::steady_clock::now() >= deadline || ::stat(path, &info) != 0 ||
            !S_ISFIFO(info.st_mode)) {
            errno = error;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return descriptor;
}

} // namespace

OpenedOutput OpenOutput(const char* path, int waitSeconds) {
    OpenedOutput output;
    // O_EXCL makes only a file that was not there, so what is made is known, and can
    // be taken back if the run is refused.
    output.descriptor = OpenWaitingForReader(path, O_CREAT | O_EXCL, 0);
    output.created = output.descriptor >= 0;
    if (output.descriptor < 0 && errno == EEXIST)
        output.descriptor = OpenWaitingForReader(path, 0, waitSeconds);
    if (output.descriptor < 0 && errno == ENOENT) {
        // A link that leads to no file yet: the file is made where it leads.
        output.descriptor = OpenWaitingForReader(path, O_CREAT, 0);
        output.created = output.descriptor >= 0;
    }
    if (output.descriptor < 0) {
        output.error = errno;
        const std::string kind = NotAFileText(path, output.error);
        struct stat info;
        // A FIFO and a device take output; the words for them are the system's.
        const bool takesOutput = ::stat(path, &info) == 0 &&
                                 (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode));
        output.problem = takesOutput ? std::string() : kind;
        return output;
    }
    if (output.created) {
        // Where the file was made, through any links, to take it back by.
        char target[4096];
        const std::string self = "/proc/self/fd/" + std::to_string(output.descriptor);
        const ssize_t length = ::readlink(self.c_str(), target, sizeof target - 1);
        output.createdAt = length > 0 ? std::string(target, static_cast<std::size_t>(length)) : path;
    }
    struct stat info;
    if (::fstat(output.descriptor, &info) == 0 && !S_ISFIFO(info.st_mode) && !S_ISSOCK(info.st_mode)) {
        // Only a pipe can stall a writer: everything else writes as it always did.
        const int status = ::fcntl(output.descriptor, F_GETFL);
        if (status >= 0)
            ::fcntl(output.descriptor, F_SETFL, status & ~O_NONBLOCK);
    }
    return output;
}

int EmptyOutput(int descriptor) {
    struct stat info;
    if (::fstat(descriptor, &info) != 0)
        return errno;
    // A FIFO or a device has nothing to empty.
    if (S_ISREG(info.st_mode) && info.st_size > 0 && ::ftruncate(descriptor, 0) != 0)
        return errno;
    return 0;
}

int WriteFully(int descriptor, const void* bytes, std::size_t size, int waitSeconds, off_t offset) {
    const char* data = static_cast<const char*>(bytes);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written =
            offset >= 0 ? ::pwrite(descriptor, data + done, size - done, offset + static_cast<off_t>(done))
                        : ::write(descriptor, data + done, size - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd wait = {descriptor, POLLOUT, 0};
            const int ready = ::poll(&wait, 1, waitSeconds * 1000);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready == 0)
                return ETIMEDOUT;
            if (ready < 0)
                return errno;
            continue;
        }
        if (written < 0)
            return errno;
        if (written == 0)
            return EIO;
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

void MakeStandardDescriptorsSafe() {
    for (int standard = 0; standard <= 2; ++standard) {
        if (::fcntl(standard, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // open() takes the lowest free number, which is this one.
        const int null = ::open("/dev/null", standard == 0 ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != standard) {
            ::dup2(null, standard);
            ::close(null);
        }
    }
}

bool ReadWholeFileOrReport(const char* path, std::size_t limit, std::string& bytes) {
    const FileRead read = ReadWholeFile(path, limit, bytes);
    if (read.outcome == ReadOutcome::CannotOpen) {
        ReportError("%s: cannot open (%s)", path, std::strerror(read.error));
        return false;
    }
    if (read.outcome != ReadOutcome::Ok) {
        ReportError("%s: %s", path, read.problem.c_str());
        return false;
    }
    return true;
}
