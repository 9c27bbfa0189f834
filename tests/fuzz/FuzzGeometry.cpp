// Fuzzes the four geometry files through the real constructor: each input is
// written out as the files of a private folder, which SceneGeometry then reads.

#include "FuzzSupport.h"
#include "GeometryInput.h"
#include "BoardLayout.h"
#include "SceneGeometry.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

/// This process's own folder, in memory where the system has /dev/shm, so that
/// writing four files for every input costs no disk.
fs::path s_folder;

void RemoveFolder() {
    std::error_code error;
    fs::remove_all(s_folder, error);
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/// The count a data file declares, worked out apart from the reader: its first word
/// when that is all decimal digits and 32 bits hold it.
bool DeclaredCount(const std::string& text, std::uint64_t& count) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) {
        ++i;
    }
    if (i == text.size()) {
        return false;
    }
    count = 0;
    for (; i < text.size() && !IsSpace(text[i]); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        count = count * 10 + static_cast<unsigned>(text[i] - '0');
        if (count > UINT32_MAX) {
            return false;
        }
    }
    return true;
}

/// A count the reader kept must be the one the file declared, and no more than the
/// file's bytes could hold at four numbers of two bytes each per vertex.
void CheckCount(std::uint32_t count, bool present, const std::string& text) {
    if (count == 0) {
        return;
    }
    FUZZ_CHECK(present);
    std::uint64_t declared = 0;
    FUZZ_CHECK(DeclaredCount(text, declared));
    FUZZ_CHECK(declared == count);
    FUZZ_CHECK(std::uint64_t{count} * 8 <= text.size());
}

/// Reads every element the count promises, so AddressSanitizer stops on one outside
/// its array. Each must be finite: the reader refuses "inf", "nan" and numbers a
/// float cannot hold, and what it does not read is zero.
void CheckElements(const float* values, std::uint64_t total) {
    if (total == 0) {
        return;
    }
    FUZZ_CHECK(values != nullptr);
    for (std::uint64_t i = 0; i < total; ++i) {
        FUZZ_CHECK(std::isfinite(values[i]));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SilenceReports();
    const fs::path shm = "/dev/shm";
    std::error_code error;
    const fs::path base =
        fs::is_directory(shm, error) && access(shm.c_str(), W_OK) == 0 ? shm : fs::temp_directory_path();
    s_folder = base / ("rinkvane-fuzz-geometry-" + std::to_string(getpid()));
    fs::create_directories(s_folder);
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string parts[4];
    bool present[4] = {true, false, false, false};
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t end = input.find(GeometryPartSeparator, start);
        if (end == std::string::npos) {
            parts[i] = input.substr(start);
            break;
        }
        parts[i] = input.substr(start, end - start);
        start = end + 1;
        present[i + 1] = true;
    }
    if (present[3]) {
        parts[3] = input.substr(start);
    }
    for (int i = 0; i < 4; ++i) {
        const fs::path path = s_folder / GeometryFileNames[i];
        if (present[i]) {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << parts[i];
        } else {
            std::error_code error;
            fs::remove(path, error);
        }
    }

    const SceneGeometry scene(s_folder.string());

    const std::uint32_t roomCount = scene.RoomVertexCount();
    const std::uint32_t boardCount = scene.BoardVertexCount();
    CheckCount(roomCount, present[0], parts[0]);
    CheckCount(boardCount, present[2], parts[2]);
    FUZZ_CHECK(boardCount == 0 || boardCount == BoardLayout::VertexCount);
    CheckElements(scene.RoomVertices(), std::uint64_t{roomCount} * 4);
    CheckElements(scene.RoomNormals(), std::uint64_t{roomCount} * 3);
    CheckElements(scene.BoardVertices(), std::uint64_t{boardCount} * 4);
    CheckElements(scene.BoardNormals(), std::uint64_t{boardCount} * 3);
    CheckElements(scene.BoardTexCoords(), std::uint64_t{BoardLayout::VertexCount} * 2);
    return 0;
}
