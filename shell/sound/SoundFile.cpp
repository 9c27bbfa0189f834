#include "SoundFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileAccess.h"
#include "Report.h"
#include "Wav.h"

namespace {
/// The length a streamed WAV's header gives its samples: as long as the stream goes on.
constexpr std::uint32_t StreamedDataBytes = 0xffffffffu - 36;
} // namespace

SoundFile::~SoundFile() {
    Close();
}

void SoundFile::Open(int descriptor, const std::string& fileName, int rate, int channels, int waitSeconds) {
    m_fileName = fileName;
    m_waitSeconds = waitSeconds;
    m_rate = rate;
    m_channels = channels;
    m_dataBytes = 0;
    m_failed = false;
    m_descriptor = descriptor;
    struct stat info;
    m_regular = ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode);
    // Emptied only now that the file is known to be this output's alone.
    if (const int error = EmptyOutput(descriptor)) {
        Fail(error, "empty");
        return;
    }
    // A failure here is lost output, reported; the run goes on without the file.
    unsigned char header[WavHeaderBytes];
    WavHeader(header, m_rate, m_channels, m_regular ? 0 : StreamedDataBytes);
    WriteAt(header, sizeof header, 0);
}

void SoundFile::Write(const std::int16_t* samples, std::size_t count) {
    if (m_descriptor < 0 || m_failed)
        return;
    const std::size_t size = count * 2;
    // A WAV file counts its bytes in 32 bits.
    if (size > 0xffffffffu - WavHeaderBytes - m_dataBytes) {
        Fail(EFBIG, "write");
        return;
    }
    m_bytes.resize(size);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t bits = static_cast<std::uint16_t>(samples[i]);
        m_bytes[2 * i] = static_cast<unsigned char>(bits & 0xff);
        m_bytes[2 * i + 1] = static_cast<unsigned char>(bits >> 8);
    }
    if (!WriteAt(m_bytes.data(), size, static_cast<off_t>(WavHeaderBytes + m_dataBytes)))
        return;
    m_dataBytes += static_cast<std::uint32_t>(size);
    if (!m_regular)
        return;
    // The header last: until it is written the file ends, for a reader, where it did.
    unsigned char header[WavHeaderBytes];
    WavHeader(header, m_rate, m_channels, m_dataBytes);
    WriteAt(header, sizeof header, 0);
}

bool SoundFile::WriteAt(const unsigned char* bytes, std::size_t size, off_t offset) {
    if (const int error = WriteFully(m_descriptor, bytes, size, m_waitSeconds, m_regular ? offset : -1)) {
        Fail(error, "write");
        return false;
    }
    return true;
}

void SoundFile::Fail(int error, const char* doing) {
    if (m_failed)
        return;
    m_failed = true;
    // A block written in part is not a whole tick of sound: the file goes back to the
    // samples its header counts.
    if (m_descriptor >= 0 &&
        ::ftruncate(m_descriptor, static_cast<off_t>(WavHeaderBytes + m_dataBytes)) != 0) {
        // The part stays; the message below still says why the sound ends early.
    }
    ReportOutputError("%s: cannot %s sound file: %s", Quoted(m_fileName, Quoted::NameBytes).c_str(), doing,
                      FileErrorText(error, m_waitSeconds).c_str());
}

bool SoundFile::Close() {
    if (m_descriptor < 0)
        return !m_failed;
    if (::close(m_descriptor) != 0 && errno != EINTR) {
        const int error = errno;
        m_descriptor = -1;
        Fail(error, "finish writing");
    }
    m_descriptor = -1;
    return !m_failed;
}
