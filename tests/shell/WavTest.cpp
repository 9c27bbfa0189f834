// The WAV reader: what it takes, what it refuses and why, the header the sound file
// is written with, and the shipped sounds.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "GameEvent.h"
#include "Wav.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Writes the low byte first, as RIFF files store numbers, and drops anything above 16 bits: 24000
// is 0x5DC0 and becomes C0 5D.
void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<unsigned char>(v & 0xff));
    b.push_back(static_cast<unsigned char>(v >> 8 & 0xff));
}
// Low half first, so the four bytes come out little-endian as well: 192000 is 0x0002EE00 and
// becomes 00 EE 02 00.
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}
// Copies exactly four characters and no terminator, so a tag must be at least that long; this is
// why "fmt " keeps its trailing space.
void Tag(Bytes& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

/// A chunk: its tag, its length as written (the bytes' own when -1) and its bytes.
Bytes Chunk(const char* tag, const Bytes& body, long length = -1) {
    Bytes b;
    Tag(b, tag);
    // A given length is written even when it disagrees with the body, which lets a row claim 400
    // bytes of samples over 4 real ones. No pad byte follows an odd body; a caller that wants one
    // appends it.
    Put32(b, static_cast<std::uint32_t>(length < 0 ? static_cast<long>(body.size()) : length));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// Builds the 16-byte body of a fmt chunk, without its tag and length. A `blockAlign` of 0 means
// the matching frame size is worked out, 2 channels of 16 bits giving 4 bytes; any other value is
// written as it is, to describe a wrong frame.
Bytes Format(std::uint32_t format, std::uint32_t channels, std::uint32_t rate, std::uint32_t bits,
             std::uint32_t blockAlign = 0) {
    if (blockAlign == 0)
        blockAlign = channels * bits / 8;
    Bytes b;
    Put16(b, format);
    Put16(b, channels);
    Put32(b, rate);
    // The byte rate follows the frame size in use, so a wrong `blockAlign` still agrees with it:
    // 24000 frames of 2 bytes give 48000.
    Put32(b, rate * blockAlign);
    Put16(b, blockAlign);
    Put16(b, bits);
    return b;
}

// The kind is part of the body, so the RIFF length counts its 4 bytes along with the chunks, but
// not the 8 bytes of the RIFF tag and length.
Bytes Riff(const std::vector<Bytes>& chunks, const char* kind = "WAVE") {
    Bytes body;
    Tag(body, kind);
    for (const Bytes& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    return Chunk("RIFF", body);
}

/// 16-bit samples as little-endian bytes.
Bytes Samples16(const std::vector<std::int16_t>& samples) {
    Bytes b;
    for (std::int16_t s : samples)
        Put16(b, static_cast<std::uint16_t>(s));
    return b;
}

// One file for the reader and what must come of it. The rate, channels and samples are compared
// only when `error` is empty.
struct Case {
    const char* name;
    Bytes bytes;
    /// Empty when the sound is taken; otherwise words the error must hold.
    std::string error;
    int rate;
    int channels;
    std::vector<std::int16_t> samples;
};

Case Refused(const char* name, Bytes bytes, const std::string& error) {
    return {name, std::move(bytes), error, 0, 0, {}};
}

std::vector<Case> Cases() {
    const Bytes mono = Format(1, 1, 24000, 16);
    const Bytes someSamples = Samples16({0, 1000, -1000, 32767, -32768});
    // A list of tags with an odd length, so a pad byte follows it.
    const Bytes tags = Chunk("LIST", {'I', 'N', 'F', 'O', 'x'});
    // The tag list takes 8 + 5 = 13 bytes, and the added zero brings the next chunk to an even
    // offset. The chunk's own length still says 5, so the reader has to step over the pad itself
    // or it would look for the next tag one byte early.
    Bytes padded = tags;
    padded.push_back(0);
    // In Stereo8, 255 widens to (255 - 128) * 256 = 32512. FloatSamples has both an unsupported
    // format and an unsupported 32 bits, and its message must name the format, so that check has
    // to come first.
    return {
        {"Mono16",
         Riff({Chunk("fmt ", mono), Chunk("data", someSamples)}),
         "",
         24000,
         1,
         {0, 1000, -1000, 32767, -32768}},
        // 8-bit samples are unsigned about 128; they widen to the 16-bit range.
        {"Stereo8",
         Riff({Chunk("fmt ", Format(1, 2, 8000, 8)), Chunk("data", {0, 128, 255, 129})}),
         "",
         8000,
         2,
         {-32768, 0, 32512, 256}},
        {"OtherChunksAndPadding",
         Riff({padded, Chunk("fmt ", mono), padded, Chunk("data", someSamples)}),
         "",
         24000,
         1,
         {0, 1000, -1000, 32767, -32768}},
        // A longer fmt chunk (an extension's size field) is taken for its first 16 bytes.
        {"LongFormatChunk",
         Riff({Chunk("fmt ",
                     [&] {
                         Bytes f = mono;
                         // Two more bytes, an extension size of zero, make the body 18 bytes long.
                         Put16(f, 0);
                         return f;
                     }()),
               Chunk("data", Samples16({7}))}),
         "",
         24000,
         1,
         {7}},
        Refused("Empty", {}, "not a WAV sound (no RIFF header)"),
        Refused("NoRiff", Chunk("RIFX", {'W', 'A', 'V', 'E'}), "not a WAV sound (no RIFF header)"),
        Refused("AnotherRiffKind", Riff({}, "AVI "), "a RIFF file of another kind"),
        Refused("FloatSamples", Riff({Chunk("fmt ", Format(3, 1, 24000, 32)), Chunk("data", Bytes(8))}),
                "unsupported WAV (format 3; only uncompressed PCM)"),
        Refused("ThreeChannels", Riff({Chunk("fmt ", Format(1, 3, 24000, 16)), Chunk("data", Bytes(6))}),
                "unsupported WAV (3 channels; only 1 or 2)"),
        Refused("TwentyFourBits", Riff({Chunk("fmt ", Format(1, 1, 24000, 24)), Chunk("data", Bytes(6))}),
                "unsupported WAV (24 bits; only 8 or 16)"),
        Refused("RateTooLow", Riff({Chunk("fmt ", Format(1, 1, 4000, 16)), Chunk("data", Bytes(2))}),
                "unsupported WAV (4000 samples a second; only 8000 to 192000)"),
        Refused("RateTooHigh", Riff({Chunk("fmt ", Format(1, 1, 384000, 16)), Chunk("data", Bytes(2))}),
                "only 8000 to 192000"),
        Refused("FrameSizeWrong", Riff({Chunk("fmt ", Format(1, 2, 24000, 16, 2)), Chunk("data", Bytes(8))}),
                "a frame of 2 bytes for 2 channels of 16 bits"),
        Refused("SamplesBeforeFormat", Riff({Chunk("data", someSamples), Chunk("fmt ", mono)}),
                "samples before the fmt chunk"),
        Refused("NoFormat", Riff({padded}), "truncated (no fmt chunk)"),
        Refused("NoData", Riff({Chunk("fmt ", mono)}), "truncated (no data chunk)"),
        Refused("ShortFormat", Riff({Chunk("fmt ", Bytes(mono.begin(), mono.begin() + 14))}),
                "a fmt chunk shorter than 16 bytes"),
        Refused("DataPastTheEnd", Riff({Chunk("fmt ", mono), Chunk("data", Samples16({1, 2}), 400)}),
                "truncated (400 bytes of samples, 4 in the file)"),
        Refused("ChunkPastTheEnd", Riff({Chunk("fmt ", mono), Chunk("LIST", Bytes(4), 100)}),
                "a chunk runs past the end"),
        Refused("NoSamples", Riff({Chunk("fmt ", mono), Chunk("data", {})}), "holds no samples"),
        Refused("HalfAFrame", Riff({Chunk("fmt ", mono), Chunk("data", {1, 2, 3})}),
                "the samples end in the middle of a frame"),
        Refused("TooLong", Riff({Chunk("fmt ", mono), Chunk("data", Bytes(WavLimits::MaxDataBytes + 2))}),
                "bytes of samples; at most"),
    };
}

TEST(Wav, TakesUncompressedPcmAndSaysWhatIsWrongWithTheRest) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        WavSound sound;
        sound.rate = 99; // what a refused file leaves must not be what was there
        std::string error;
        const bool taken = ParseWav(c.bytes.data(), c.bytes.size(), sound, error);
        if (c.error.empty()) {
            // A failed ASSERT leaves the whole test, so the rows after this one are not run.
            ASSERT_TRUE(taken) << error;
            EXPECT_EQ(sound.rate, c.rate);
            EXPECT_EQ(sound.channels, c.channels);
            EXPECT_EQ(sound.samples, c.samples);
        } else {
            EXPECT_FALSE(taken);
            // A search rather than an equality, because some rows, such as RateTooHigh, give only
            // part of the message.
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_EQ(sound.rate, 0);
            EXPECT_TRUE(sound.samples.empty());
        }
    }
}

TEST(Wav, EveryCutOfAGoodFileIsRefused) {
    const Bytes whole =
        Riff({Chunk("fmt ", Format(1, 2, 48000, 16)), Chunk("data", Samples16({1, 2, 3, 4}))});
    // The whole file is 12 + 24 + 16 = 52 bytes and cuts of 0 to 51 are tried. Even the longest
    // leaves 7 of the 8 sample bytes the data chunk announces.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        WavSound sound;
        std::string error;
        EXPECT_FALSE(ParseWav(whole.data(), size, sound, error)) << "cut to " << size << " bytes";
    }
}

TEST(Wav, TheSoundFilesHeaderReadsBack) {
    // 48000 samples a second of stereo: 192000 bytes a second, 4 a frame.
    unsigned char header[WavHeaderBytes];
    WavHeader(header, 48000, 2, 8);
    // The data chunk announces 8 bytes but carries none, so Riff counts only what is there: 4 + 24
    // + 8 = 36. The low byte of that length is then corrected; 44 still fits in it, so the other
    // three stay zero.
    Bytes expected = Riff({Chunk("fmt ", Format(1, 2, 48000, 16)), Chunk("data", {}, 8)});
    ASSERT_EQ(expected.size(), WavHeaderBytes);
    // The RIFF length counts the samples that follow too: 36 + 8.
    expected[4] = 44;
    EXPECT_EQ(Bytes(header, header + WavHeaderBytes), expected);

    Bytes file(header, header + WavHeaderBytes);
    const Bytes samples = Samples16({-5, 5, 300, -300});
    // Four 16-bit samples are the 8 bytes the header announces, which makes two stereo frames.
    file.insert(file.end(), samples.begin(), samples.end());
    WavSound sound;
    std::string error;
    ASSERT_TRUE(ParseWav(file.data(), file.size(), sound, error)) << error;
    EXPECT_EQ(sound.Frames(), 2u);
    EXPECT_EQ(sound.samples, (std::vector<std::int16_t>{-5, 5, 300, -300}));
}

TEST(Wav, FilesThatCannotBeReadSaySo) {
    WavSound sound;
    std::string error;
    EXPECT_FALSE(LoadWav("/nonexistent/goal.wav", sound, error));
    EXPECT_EQ(error, "cannot open (No such file or directory)");
    // `error` still holds the previous message, so the exact comparison also shows that a failure
    // replaces the text instead of adding to it.
    EXPECT_FALSE(LoadWav("/tmp", sound, error));
    EXPECT_EQ(error, "is a folder, not a file");
}

TEST(Wav, TheShippedSoundsLoad) {
    for (const char* name : SoundFileNames) {
        WavSound sound;
        std::string error;
        const std::string path = std::string(RINKVANE_SOURCE_DIR) + "/data/" + name;
        ASSERT_TRUE(LoadWav(path.c_str(), sound, error)) << name << ": " << error;
        EXPECT_EQ(sound.rate, 24000) << name;
        EXPECT_EQ(sound.channels, 1) << name;
        // Short sounds for contacts, the goal's horn and the win's fanfare longer; all
        // at the generator's peak of 0.9.
        EXPECT_GT(sound.Frames(), 24000u / 20) << name;
        EXPECT_LT(sound.Frames(), 24000u * 2) << name;
        int peak = 0;
        for (std::int16_t s : sound.samples)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        // 0.9 * 32767 is 29490.3, cut to 29490. The match is exact, so a shipped sound at another
        // level fails here.
        EXPECT_EQ(peak, 29490) << name;
    }
}

} // namespace
