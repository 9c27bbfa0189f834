// make_data: writes the game's scenery data, all of it worked out here, into a folder:
// the room and board geometry with their normals, and the four pictures (the corridor
// on the room's walls, the ornamental panel on the stand, the board's markings and the
// puck's face) and the sounds of what happens in play. Beside them, in icons/<size>x<size>/rinkvane.png, the
// desktop icon in the sizes a desktop's menu asks for.
//
//     make_data <output folder>
//
// Every run writes byte-identical files, whatever the C library's maths (see Maths.h).

#include "BoardLayout.h"
#include "DataFiles.h"
#include "Geometry.h"
#include "SceneGeometry.h"
#include "Pictures.h"
#include "Sounds.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool WriteFile(const std::string& path, const void* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "make_data: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(data, 1, size, file) == size;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "make_data: writing %s failed\n", path.c_str());
        return false;
    }
    return true;
}

bool WriteText(const std::string& path, const std::string& text) {
    return WriteFile(path, text.data(), text.size());
}

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    return WriteFile(path, bytes.data(), bytes.size());
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_data <output folder>\n");
        return 2;
    }
    std::string folder = argv[1];
    if (folder.back() != '/') {
        folder += '/';
    }
    const Mesh room = Room();
    const Mesh board = Board();
    if (board.vertices.size() != BoardLayout::VertexCount) {
        std::fprintf(stderr, "make_data: the board must have %u vertices\n", BoardLayout::VertexCount);
        return 1;
    }
    bool ok = true;
    ok = WriteText(folder + DataFiles::RoomData, VertexText(room)) && ok;
    ok = WriteText(folder + DataFiles::RoomNormals, NormalText(room)) && ok;
    ok = WriteText(folder + DataFiles::BoardData, VertexText(board)) && ok;
    ok = WriteText(folder + DataFiles::BoardNormals, NormalText(board)) && ok;
    ok = WriteBytes(folder + DataFiles::CorridorPicture, corridor::Bmp()) && ok;
    ok = WriteBytes(folder + DataFiles::ArtPicture, art::Bmp()) && ok;
    ok = WriteBytes(folder + DataFiles::BoardPicture, board::Bmp()) && ok;
    ok = WriteBytes(folder + DataFiles::PuckPicture, puck::Bmp()) && ok;
    for (int kind = 0; kind < GameEvent::KindCount; ++kind) {
        ok = WriteBytes(folder + SoundFileNames[kind], sounds::Wav(static_cast<GameEvent::Kind>(kind))) && ok;
    }
    for (int size : {48, 64, 128, 256}) {
        ok = icon::Write(folder + "icons/" + std::to_string(size) + "x" + std::to_string(size), size) && ok;
    }
    return ok ? 0 : 1;
}
