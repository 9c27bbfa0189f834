// Writes the fuzz targets' seeds from the shipped files: the geometry files joined
// into one input (and a short one made from their first vertices), each picture cut
// down to its bottom-left corner with its headers and palette kept, every demo, and
// each sound cut down to its first samples, settings files of every choice, and a
// driven run's input, and one network message of each type.
//
//     fuzz_seeds <source folder> <seed folder>
//
// makes <seed folder>/geometry, /bmp, /demo, /drive, /wav, /settings and /net.

#include "GeometryInput.h"
#include "NetMessages.h"
#include "Settings.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// Sides of a picture seed: enough for the decoder's row and palette paths, small
/// enough that the fuzzer mutates it quickly.
constexpr long SeedSide = 8;

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "fuzz_seeds: cannot read %s\n", path.c_str());
        std::exit(1);
    }
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
    if (!file) {
        std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    return std::vector<std::string>(std::istream_iterator<std::string>(in),
                                    std::istream_iterator<std::string>());
}

/// `count` lines of `per` words from `words`, beginning at `first`.
std::string Lines(const std::vector<std::string>& words, std::size_t first, std::size_t count,
                  std::size_t per) {
    std::string text;
    for (std::size_t v = 0; v < count; ++v) {
        for (std::size_t c = 0; c < per; ++c) {
            text += words.at(first + v * per + c) + (c + 1 < per ? " " : "\n");
        }
    }
    return text;
}

void GeometrySeeds(const fs::path& data, const fs::path& out) {
    std::string files[4];
    std::string joined;
    for (int i = 0; i < 4; ++i) {
        files[i] = ReadFile(data / GeometryFileNames[i]);
        joined += (i > 0 ? std::string(1, GeometryPartSeparator) : std::string()) + files[i];
    }
    WriteFile(out / "shipped", joined);

    // One room quad with the whole board: the same paths in a fraction of the bytes.
    const std::vector<std::string> room = Words(files[0]);
    const std::vector<std::string> roomNormals = Words(files[1]);
    const std::string sep(1, GeometryPartSeparator);
    WriteFile(out / "one-quad", "4\n" + Lines(room, 1, 4, 4) + sep + Lines(roomNormals, 0, 4, 3) + sep +
                                    files[2] + sep + files[3]);
}

std::uint32_t Get32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = v << 8 | static_cast<unsigned char>(b[at + i]);
    }
    return v;
}
void Put32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<char>(v >> (8 * i) & 0xff);
    }
}

/// The picture's bottom-left corner of at most SeedSide by SeedSide pixels, with the
/// file's own headers and palette. Pictures without the 40-byte header or one of its
/// extensions are kept whole.
std::string CutPicture(const std::string& b) {
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || Get32(b, 14) < 40) {
        return b;
    }
    const std::uint32_t offset = Get32(b, 10);
    const long width = static_cast<std::int32_t>(Get32(b, 18));
    const long height = static_cast<std::int32_t>(Get32(b, 22));
    const unsigned bits = static_cast<unsigned char>(b[28]) | static_cast<unsigned char>(b[29]) << 8;
    const long rows = height < 0 ? -height : height;
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
    if (width <= 0 || rows == 0 || offset + rowBytes * static_cast<std::size_t>(rows) > b.size()) {
        return b;
    }
    const long keptWidth = std::min(width, SeedSide);
    const long keptRows = std::min(rows, SeedSide);
    const std::size_t keptRowBytes = (static_cast<std::size_t>(keptWidth) * bits + 31) / 32 * 4;
    const std::size_t keptPixelBytes = static_cast<std::size_t>(keptWidth) * bits / 8;
    std::string cut = b.substr(0, offset);
    // A top-down file's bottom rows come last.
    const long firstRow = height < 0 ? rows - keptRows : 0;
    for (long r = 0; r < keptRows; ++r) {
        std::string row =
            b.substr(offset + static_cast<std::size_t>(firstRow + r) * rowBytes, keptPixelBytes);
        row.resize(keptRowBytes, '\0');
        cut += row;
    }
    Put32(cut, 2, static_cast<std::uint32_t>(cut.size()));
    Put32(cut, 18, static_cast<std::uint32_t>(keptWidth));
    Put32(cut, 22, static_cast<std::uint32_t>(height < 0 ? -keptRows : keptRows));
    Put32(cut, 34, static_cast<std::uint32_t>(keptRowBytes * keptRows));
    return cut;
}

void PictureSeeds(const fs::path& data, const fs::path& out) {
    for (const auto& entry : fs::directory_iterator(data)) {
        if (entry.path().extension() == ".bmp") {
            WriteFile(out / entry.path().filename(), CutPicture(ReadFile(entry.path())));
        }
    }
}

/// Samples a sound seed keeps: the reader's paths in a few bytes.
constexpr std::uint32_t SeedSampleBytes = 32;

/// The sound with its headers and only the first SeedSampleBytes of its samples, the
/// lengths made to match. A file not laid out as the generator writes it is kept whole.
std::string CutSound(const std::string& b) {
    if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(36, 4, "data") != 0) {
        return b;
    }
    const std::uint32_t kept = std::min<std::uint32_t>(Get32(b, 40), SeedSampleBytes);
    std::string cut = b.substr(0, 44 + kept);
    Put32(cut, 4, static_cast<std::uint32_t>(cut.size() - 8));
    Put32(cut, 40, kept);
    return cut;
}

void SoundSeeds(const fs::path& data, const fs::path& out) {
    for (const auto& entry : fs::directory_iterator(data)) {
        if (entry.path().extension() == ".wav") {
            const std::string whole = ReadFile(entry.path());
            WriteFile(out / entry.path().filename(), CutSound(whole));
        }
    }
}

void DemoSeeds(const fs::path& source, const fs::path& out) {
    std::vector<fs::path> demos = {source / "bench" / "timedemo.demo"};
    for (const char* folder : {"tests", "data"}) {
        for (const auto& entry : fs::recursive_directory_iterator(source / folder)) {
            if (entry.is_regular_file() && entry.path().extension() == ".demo") {
                demos.push_back(entry.path());
            }
        }
    }
    for (const fs::path& demo : demos) {
        // Demos of different folders may share a name.
        std::string name = fs::relative(demo, source).string();
        std::replace(name.begin(), name.end(), '/', '_');
        WriteFile(out / name, ReadFile(demo));
    }
}

/// The file each choice writes, and one with a comment, a blank line and an unknown key.
void SettingsSeeds(const fs::path& out) {
    Settings settings;
    WriteFile(out / "defaults", SettingsFile::Format(settings));
    settings.twoPlayers = true;
    settings.computerLevel = ComputerLevel::Hard;
    settings.soundOn = false;
    settings.volume = 0;
    WriteFile(out / "changed", SettingsFile::Format(settings));
    WriteFile(out / "edited",
              "# mine\r\n\r\nrinkvane-settings 1\r\n computer = easy\r\nlights=on\r\nvolume=7");
}

/// A driven run's input with every kind of line, and one that a driver ends with Escape.
void DriveSeeds(const fs::path& out) {
    WriteFile(out / "ticks",
              "0 key 66 1\n0 key 66 0\ngo\ngo\n# fire\n2 button 0 1\r\n2 button 0 0\r\ngo\n\n"
              "3 move 400 300\n3 key 51 1\ngo\n4 pad 1 connected 1\n4 pad 0 lefttrigger 1\ngo\n");
    WriteFile(out / "escape", "go\n1 key 27 1\ngo\n");
}

/// One network message of each type.
void NetSeeds(const fs::path& out) {
    for (const auto& [name, bytes] : SampleNetMessages())
        WriteFile(out / name, std::string(bytes.begin(), bytes.end()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seeds <source folder> <seed folder>\n");
        return 2;
    }
    const fs::path source = argv[1];
    const fs::path seeds = argv[2];
    for (const char* kind : {"geometry", "bmp", "demo", "drive", "wav", "settings", "net"}) {
        fs::remove_all(seeds / kind);
        fs::create_directories(seeds / kind);
    }
    GeometrySeeds(source / "data", seeds / "geometry");
    PictureSeeds(source / "data", seeds / "bmp");
    DemoSeeds(source, seeds / "demo");
    DriveSeeds(seeds / "drive");
    SoundSeeds(source / "data", seeds / "wav");
    SettingsSeeds(seeds / "settings");
    NetSeeds(seeds / "net");
    return 0;
}
