#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FileAccess.h"

/// A 16-bit PCM WAV file written a block of samples at a time. After every block the
/// header is brought up to date, so the file is a whole, playable sound whenever the
/// program ends. Every write and the close are checked: the first failure is reported
/// once as lost output, a block written in part is cut off again, and nothing more is
/// written. A pipe or a device cannot be written back into: it gets a header that says
/// "as long as it goes on", as sound streamed that way does, and the blocks in turn.
class SoundFile {
public:
    SoundFile() = default;
    /// Closes the file (checked, as Close).
    ~SoundFile();
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    /// Empties `descriptor`, the sound's output (OpenOutput), which it takes, and
    /// writes a header for no samples yet; `fileName` names it in messages. A
    /// reader of a FIFO that takes nothing may hold a write `waitSeconds`.
    void Open(int descriptor, const std::string& fileName, int rate, int channels, int waitSeconds);
    /// Appends `count` samples, the channels of a frame side by side.
    void Write(const std::int16_t* samples, std::size_t count);
    /// Closes the file; false (reported once) if it or any write failed.
    bool Close();
    bool IsOpen() const { return m_descriptor >= 0; }

private:
    bool WriteAt(const unsigned char* bytes, std::size_t size, off_t offset);
    void Fail(int error, const char* doing);

    int m_descriptor = -1;
    /// A regular file, whose header can be brought up to date.
    bool m_regular = false;
    std::string m_fileName;
    int m_rate = 0;
    int m_channels = 0;
    int m_waitSeconds = DefaultOutputWaitSeconds;
    std::uint32_t m_dataBytes = 0;
    bool m_failed = false;
    /// One block's bytes; it grows to the largest block once, then stays.
    std::vector<unsigned char> m_bytes;
};
