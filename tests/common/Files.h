#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

/// A TrueType font every machine that builds the game has (Debian's fonts-dejavu-core,
/// which tools/install-deps.sh installs), for tests of text set in a font file.
constexpr char TestFontFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// The whole file as bytes; empty when it cannot be read.
inline std::string ReadFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

/// At most the last `bytes` bytes of the file; empty when it cannot be read.
inline std::string ReadFileTail(const std::string& path, std::streamoff bytes) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return {};
    const std::streamoff size = file.tellg();
    file.seekg(size > bytes ? size - bytes : 0);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

/// Replaces the whole file with `bytes`; false when it cannot be written.
inline bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

inline bool WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    return WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
}
