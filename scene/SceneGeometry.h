#pragma once

#include <GL/glu.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

/// The fixed scenery: the room around the table, the board (playing surface and side
/// walls) and the two-cone stand under it. Room and board are read once, at
/// construction, from four text files; the stand is two GLU cones.
///
/// The board is also the playing field's definition. It is a quad strip of exactly 16
/// vertices (8 pairs, even vertex at the low-x end, odd at the high-x end); the
/// collision world reads vertices 4-5 (wall on the +z side), 10-11 (wall on the -z
/// side), the z of 7 and 9 (goal mouth bounds) and the x of 8 and 7 (goal lines).
///
/// Construction makes no OpenGL call (it runs before a context exists). Bad data never
/// stops the start: a missing, short or malformed file, a board count other than 16 or
/// a count larger than its file could hold is reported once through ReportError naming
/// the file; the piece is then left empty (count 0), or for a short or malformed file
/// the elements the file did not supply are zero.
class SceneGeometry {
public:
    static constexpr const char* RoomDataFileName = "hockeyRoomData.txt";
    static constexpr const char* RoomNormalsFileName = "hockeyRoomDataNormals.txt";
    static constexpr const char* BoardDataFileName = "hockeyBoardData.txt";
    static constexpr const char* BoardNormalsFileName = "hockeyBoardDataNormals.txt";
    /// The only board length the texture table and the wall and goal indices fit.
    static constexpr std::uint32_t BoardVertexTotal = 16;

    /// Reads the four files from the working directory.
    SceneGeometry();
    /// Reads the four files from `folder` ("" is the working directory; a "/" is put
    /// between the folder and the file name when the folder does not end in one).
    explicit SceneGeometry(const std::string& folder);
    ~SceneGeometry();
    SceneGeometry(const SceneGeometry&) = delete;
    SceneGeometry& operator=(const SceneGeometry&) = delete;

    /// The room's quads, each showing the whole bound picture once. The caller has bound
    /// the corridor texture and enabled texturing and lighting.
    void DrawRoom() const;
    /// Two open cones meeting at their narrow ends at y = -5: one down to y = -10, one
    /// up to y = -2.51, just under the board. The caller has bound the art texture.
    void DrawStand() const;
    /// The board's quad strip. The caller has bound the board texture.
    void DrawBoard() const;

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

private:
    void Open();
    void ReadCounts();
    /// The count at the head of a data file, or 0 (reported) when it is missing, not a
    /// count, or more than the file could hold. `piece` names what goes undrawn.
    std::uint32_t ReadCount(std::ifstream& file, const char* name, const char* piece);
    /// false, reported with `outcome` appended to the message, when the file is
    /// missing, short or holds a token that is not a number.
    bool ReadNumbers(std::ifstream& file, const char* name, float* numbers, std::uint64_t total,
                     const char* outcome = "");
    void ReadRoomVertices();
    void ReadRoomNormals();
    void ReadBoardVertices();
    void ReadBoardNormals();

    std::uint32_t m_boardVertexCount = 0;
    std::unique_ptr<float[]> m_boardVertices;
    std::ifstream m_roomDataFile;
    std::ifstream m_roomNormalsFile;
    std::ifstream m_boardDataFile;
    std::ifstream m_boardNormalsFile;
    std::uint32_t m_roomVertexCount = 0;
    std::unique_ptr<float[]> m_roomVertices;
    std::unique_ptr<float[]> m_roomNormals;
    std::unique_ptr<float[]> m_boardNormals;
    float m_roomTexCoords[4][2] = {};
    float m_boardTexCoords[BoardVertexTotal][2] = {};
    GLUquadric* m_standLower = nullptr;
    GLUquadric* m_standUpper = nullptr;

    /// Put before each file name: "" or a folder ending in "/".
    std::string m_folder;
};
