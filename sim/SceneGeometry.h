#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "BoardLayout.h"
#include "DataFolder.h"

/// The fixed scenery's data: the room around the table and the board (playing surface
/// and side walls), read once, at construction, from four text files (DataFiles::Geometry). The renderer
/// draws them (with the stand, which has no data of its own); the game reads the board.
///
/// The board is also the playing field's definition. It is a quad strip of exactly 16
/// vertices (8 pairs, even vertex at the low-x end, odd at the high-x end); the
/// collision world reads vertices 4-5 (wall on the +z side), 10-11 (wall on the -z
/// side), the z of 7 and 9 (goal mouth bounds) and the x of 8 and 7 (goal lines).
///
/// Bad data never
/// stops the start: a missing, short or malformed file, one that is not a regular file
/// or is larger than MaxFileBytes, a board count other than 16, a room count above
/// MaxRoomVertices or larger than its file could hold, or a number beyond
/// MaxCoordinate is reported once through ReportError naming the file; the piece is
/// then left empty (count 0), or for a short or malformed file the elements the file
/// did not supply are zero.
class SceneGeometry {
public:
    /// Limits of the data files: the shipped ones are a few kilobytes and a few
    /// hundred vertices.
    static constexpr std::size_t MaxFileBytes = 4u << 20;
    static constexpr std::uint32_t MaxRoomVertices = 100000;
    /// No number of a board or a room is larger: the room is some 40 units across.
    static constexpr float MaxCoordinate = 1000.0f;

    /// Reads the four files from the working directory.
    SceneGeometry();
    /// Reads the four files from `folder` ("" is the working directory; a "/" is put
    /// between the folder and the file name when the folder does not end in one).
    explicit SceneGeometry(const std::string& folder);
    explicit SceneGeometry(const DataFolder& data);
    SceneGeometry(const SceneGeometry&) = delete;
    SceneGeometry& operator=(const SceneGeometry&) = delete;

    std::uint32_t BoardVertexCount() const { return m_boardVertexCount; }
    /// 4 floats per vertex: x, y, z, w.
    const float* BoardVertices() const { return m_boardVertices.get(); }
    /// 3 floats per board vertex.
    const float* BoardNormals() const { return m_boardNormals.get(); }
    /// 16 (s, t) pairs, one per board vertex.
    const float* BoardTexCoords() const { return &m_boardTexCoords[0][0]; }
    std::uint32_t RoomVertexCount() const { return m_roomVertexCount; }
    /// 4 floats per vertex: x, y, z, w.
    const float* RoomVertices() const { return m_roomVertices.get(); }
    /// 3 floats per room vertex.
    const float* RoomNormals() const { return m_roomNormals.get(); }
    /// (s, t) of the four corners of every room quad, in drawing order.
    const float* RoomTexCoords() const { return &m_roomTexCoords[0][0]; }

private:
    /// One data file read whole, and how far its numbers have been taken.
    struct DataFile {
        std::string text;
        std::size_t at = 0;
        bool readable = false;
        /// Why it is not readable, after its name: "is missing".
        std::string problem;
        /// The next white-space separated token; false at the end.
        bool NextToken(std::string& token);
    };

    void Open();
    DataFile OpenFile(const char* name) const;
    void ReadCounts();
    /// The count at the head of a data file, or 0 (reported) when it is missing, not a
    /// count, or more than the file could hold. `piece` names what goes undrawn.
    std::uint32_t ReadCount(DataFile& file, const char* name, const char* piece, std::uint32_t most);
    /// false, reported with `outcome` appended to the message, when the file is
    /// missing, short or holds a token that is not a number a board can have.
    bool ReadNumbers(DataFile& file, const char* name, float* numbers, std::uint64_t total,
                     const char* outcome = "");
    void ReadRoomVertices();
    void ReadRoomNormals();
    void ReadBoardVertices();
    void ReadBoardNormals();

    std::uint32_t m_boardVertexCount = 0;
    std::unique_ptr<float[]> m_boardVertices;
    DataFile m_roomDataFile;
    DataFile m_roomNormalsFile;
    DataFile m_boardDataFile;
    DataFile m_boardNormalsFile;
    std::uint32_t m_roomVertexCount = 0;
    std::unique_ptr<float[]> m_roomVertices;
    std::unique_ptr<float[]> m_roomNormals;
    std::unique_ptr<float[]> m_boardNormals;
    float m_roomTexCoords[4][2] = {};
    float m_boardTexCoords[BoardLayout::VertexCount][2] = {};

    /// Put before each file name: "" or a folder ending in "/".
    DataFolder m_data;
};
