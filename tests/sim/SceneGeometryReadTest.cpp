#include "SceneGeometry.h"

#include "DataFiles.h"
#include "Files.h"
#include "Reports.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// A folder of its own for each test, holding whichever of the four geometry files the
/// test writes, removed afterwards.
class GeometryFolder : public ::testing::Test {
protected:
    void Write(const char* name, const std::string& text) const {
        ASSERT_TRUE(WriteFileBytes((m_folder / name).string(), text)) << name;
    }

    /// Reads the folder, returning what was reported on stderr; `reports` gets the count.
    std::string Read(std::unique_ptr<SceneGeometry>& scene, unsigned long& reports) const {
        const Reports said =
            CaptureReports([&] { scene = std::make_unique<SceneGeometry>(m_folder.string()); });
        reports = said.count;
        return said.text;
    }

    const ScratchFolder m_scratch;
    const fs::path m_folder = m_scratch.Folder();
};

std::vector<float> Floats(const float* data, std::size_t count) {
    return std::vector<float>(data, data + count);
}

/// Two room vertices and 16 board vertices with their normals, each number distinct, so a
/// number read into the wrong place shows.
struct Numbers {
    std::vector<std::string> room;
    std::vector<std::string> roomNormals;
    std::vector<std::string> board;
    std::vector<std::string> boardNormals;
};

Numbers Sample() {
    Numbers n;
    n.room = {"2", "-32", "-10", "-36.5", "1", "1.25e1", "2.2E+1", "-.5", "1."};
    n.roomNormals = {"0", "0", "1", "+0.25", "-0.75", "1e-3"};
    n.board.push_back("16");
    for (int i = 0; i < 16; ++i) {
        for (int c = 0; c < 4; ++c) {
            n.board.push_back(std::to_string(i) + "." + std::to_string(c + 1));
        }
        for (int c = 0; c < 3; ++c) {
            n.boardNormals.push_back("-" + std::to_string(c) + "." + std::to_string(i));
        }
    }
    return n;
}

const float ExpectedRoom[] = {-32.0f, -10.0f, -36.5f, 1.0f, 12.5f, 22.0f, -0.5f, 1.0f};
const float ExpectedRoomNormals[] = {0.0f, 0.0f, 1.0f, 0.25f, -0.75f, 0.001f};

/// Joins the numbers with the given separator, one after every number.
std::string Join(const std::vector<std::string>& numbers, const std::string& separator) {
    std::string text;
    for (const std::string& n : numbers) {
        text += n + separator;
    }
    return text;
}

struct Layout {
    const char* name;
    const char* separator;
};

void PrintTo(const Layout& layout, std::ostream* out) {
    *out << layout.name;
}

class GeometryLayout : public GeometryFolder, public ::testing::WithParamInterface<Layout> {};

// However the numbers are spread over lines, the arrays come out the same.
TEST_P(GeometryLayout, GivesTheSameArrays) {
    const Numbers n = Sample();
    const std::string separator = GetParam().separator;
    Write(DataFiles::RoomData, Join(n.room, separator));
    Write(DataFiles::RoomNormals, Join(n.roomNormals, separator));
    Write(DataFiles::BoardData, Join(n.board, separator));
    // The last number of a file needs no separator after it.
    std::string boardNormals = Join(n.boardNormals, separator);
    boardNormals.resize(boardNormals.size() - separator.size());
    Write(DataFiles::BoardNormals, boardNormals);

    std::unique_ptr<SceneGeometry> scene;
    unsigned long reports = 0;
    const std::string messages = Read(scene, reports);
    EXPECT_EQ(reports, 0u) << messages;
    ASSERT_EQ(scene->RoomVertexCount(), 2u);
    EXPECT_EQ(Floats(scene->RoomVertices(), 8), Floats(ExpectedRoom, 8));
    EXPECT_EQ(Floats(scene->RoomNormals(), 6), Floats(ExpectedRoomNormals, 6));
    ASSERT_EQ(scene->BoardVertexCount(), 16u);
    // Vertex 9, component 2 (z) is "9.3"; normal 15's z is "-2.15".
    EXPECT_EQ(scene->BoardVertices()[9 * 4 + 2], 9.3f);
    EXPECT_EQ(scene->BoardNormals()[15 * 3 + 2], -2.15f);
}

INSTANTIATE_TEST_SUITE_P(Separators, GeometryLayout,
                         ::testing::Values(Layout{"OnePerLine", "\n"}, Layout{"OneLine", " "},
                                           Layout{"Tabs", "\t"}, Layout{"WindowsLineEnds", "\r\n"},
                                           Layout{"MixedRuns", " \t\n\v\f\r  "}),
                         [](const ::testing::TestParamInfo<Layout>& info) { return info.param.name; });

TEST_F(GeometryFolder, BoardTextureTableFollowsThePairs) {
    std::unique_ptr<SceneGeometry> scene;
    unsigned long reports = 0;
    Read(scene, reports);
    // Even vertices s = 0, odd s = 1; pair k takes the k-th t. Vertex 9 is (1, 0.72).
    const float t[8] = {0.0f, 0.08f, 0.16f, 0.24f, 0.72f, 0.8f, 0.88f, 1.0f};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(scene->BoardTexCoords()[i * 2], i % 2 == 0 ? 0.0f : 1.0f) << "vertex " << i;
        EXPECT_EQ(scene->BoardTexCoords()[i * 2 + 1], t[i / 2]) << "vertex " << i;
    }
}

TEST_F(GeometryFolder, SurplusNormalsAreIgnored) {
    const Numbers n = Sample();
    Write(DataFiles::RoomData, Join(n.room, " "));
    Write(DataFiles::RoomNormals, Join(n.roomNormals, " ") + "7 8 9 and then some words");
    std::unique_ptr<SceneGeometry> scene;
    unsigned long reports = 0;
    const std::string messages = Read(scene, reports);
    // Only the missing board files are reported.
    EXPECT_EQ(reports, 1u) << messages;
    EXPECT_EQ(messages.find(DataFiles::RoomNormals), std::string::npos) << messages;
    EXPECT_EQ(Floats(scene->RoomNormals(), 6), Floats(ExpectedRoomNormals, 6));
}

TEST_F(GeometryFolder, AllFilesMissing) {
    std::unique_ptr<SceneGeometry> scene;
    unsigned long reports = 0;
    const std::string messages = Read(scene, reports);
    EXPECT_EQ(scene->RoomVertexCount(), 0u);
    EXPECT_EQ(scene->BoardVertexCount(), 0u);
    // The two data files are reported; their normals are not needed with no vertices.
    EXPECT_EQ(reports, 2u) << messages;
    EXPECT_NE(messages.find("rinkvane: " + (m_folder / DataFiles::RoomData).string() + " is missing"),
              std::string::npos)
        << messages;
    EXPECT_NE(messages.find((m_folder / DataFiles::BoardData).string() + " is missing"), std::string::npos)
        << messages;
}

/// One bad room file at a time: what is kept, what is zero and what is said.
struct BadRoom {
    const char* name;
    const char* data;
    const char* normals;
    std::uint32_t count;         ///< room vertex count kept
    std::vector<float> vertices; ///< the first vertices' numbers as read (the rest zero)
    const char* fileInMessage;   ///< the file the one message names
    const char* wordsInMessage;  ///< and what it says
};

void PrintTo(const BadRoom& bad, std::ostream* out) {
    *out << bad.name;
}

class GeometryBadRoom : public GeometryFolder, public ::testing::WithParamInterface<BadRoom> {};

TEST_P(GeometryBadRoom, IsReportedOnceAndLeavesZeros) {
    const BadRoom& c = GetParam();
    Write(DataFiles::RoomData, c.data);
    if (c.normals != nullptr) {
        Write(DataFiles::RoomNormals, c.normals);
    }
    Write(DataFiles::BoardData, "0");
    std::unique_ptr<SceneGeometry> scene;
    unsigned long reports = 0;
    const std::string messages = Read(scene, reports);
    EXPECT_EQ(reports, 1u) << messages;
    EXPECT_NE(messages.find(std::string("rinkvane: ") + (m_folder / c.fileInMessage).string()),
              std::string::npos)
        << messages;
    EXPECT_NE(messages.find(c.wordsInMessage), std::string::npos) << messages;
    ASSERT_EQ(scene->RoomVertexCount(), c.count);
    std::vector<float> expected = c.vertices;
    expected.resize(std::size_t{c.count} * 4, 0.0f);
    EXPECT_EQ(Floats(scene->RoomVertices(), expected.size()), expected);
}

const char* const SixNormals = "0 0 1 0 0 1 0 0 1 0 0 1 0 0 1 0 0 1 0 0 1 0 0 1";

INSTANTIATE_TEST_SUITE_P(
    Cases, GeometryBadRoom,
    ::testing::Values(
        BadRoom{"ShortFile",
                "3\n10.5 20.5 30.5 1\n40.5 50.5 60.5 1\n70.5 80.5",
                SixNormals,
                3,
                {10.5f, 20.5f, 30.5f, 1, 40.5f, 50.5f, 60.5f, 1, 70.5f, 80.5f},
                DataFiles::RoomData,
                "ends after 10 of 12 numbers"},
        BadRoom{"WordInsteadOfNumber",
                "2\n1 2 3 1\n4 five 6 1",
                SixNormals,
                2,
                {1, 2, 3, 1, 4},
                DataFiles::RoomData,
                "\"five\""},
        BadRoom{"NumberRunIntoWord",
                "2 1 2 3 1 4 5.5x 6 1",
                SixNormals,
                2,
                {1, 2, 3, 1, 4},
                DataFiles::RoomData,
                "\"5.5x\""},
        BadRoom{"Infinity", "1 inf 0 0 1", SixNormals, 1, {}, DataFiles::RoomData, "\"inf\""},
        BadRoom{"HexadecimalFloat", "1 0x1p3 0 0 1", SixNormals, 1, {}, DataFiles::RoomData, "\"0x1p3\""},
        BadRoom{"ExponentWithoutDigits", "1 2 1e 0 1", SixNormals, 1, {2}, DataFiles::RoomData, "\"1e\""},
        BadRoom{"TooLargeForAFloat", "1 0 1e39 0 1", SixNormals, 1, {0}, DataFiles::RoomData, "\"1e39\""},
        BadRoom{"CountTooLargeForTheFile",
                "4000000000 1 2 3 1",
                SixNormals,
                0,
                {},
                DataFiles::RoomData,
                "vertex count 4000000000 is more than"},
        BadRoom{"CountBeyond32Bits",
                "99999999999 1 2 3 1",
                SixNormals,
                0,
                {},
                DataFiles::RoomData,
                "\"99999999999\" is not an unsigned decimal number"},
        BadRoom{"NegativeCount",
                "-1 1 2 3 1",
                SixNormals,
                0,
                {},
                DataFiles::RoomData,
                "\"-1\" is not an unsigned decimal number"},
        BadRoom{"SignedCount",
                "+1 1 2 3 1",
                SixNormals,
                0,
                {},
                DataFiles::RoomData,
                "\"+1\" is not an unsigned decimal number"},
        BadRoom{"RealCount",
                "1.0 1 2 3 1",
                SixNormals,
                0,
                {},
                DataFiles::RoomData,
                "\"1.0\" is not an unsigned decimal number"},
        BadRoom{"EmptyFile", " \n\t", SixNormals, 0, {}, DataFiles::RoomData, "holds no vertex count"},
        BadRoom{
            "NormalsMissing", "1 1 2 3 1", nullptr, 1, {1, 2, 3, 1}, DataFiles::RoomNormals, "is missing"},
        BadRoom{"NormalsShort",
                "2 1 2 3 1 4 5 6 1",
                "0 0 1 0",
                2,
                {1, 2, 3, 1, 4, 5, 6, 1},
                DataFiles::RoomNormals,
                "ends after 4 of 6 numbers"}),
    [](const ::testing::TestParamInfo<BadRoom>& info) { return info.param.name; });

TEST_F(GeometryFolder, ShortNormalsLeaveTheRestZero) {
    Write(DataFiles::RoomData, "2 1 2 3 1 4 5 6 1");
    Write(DataFiles::RoomNormals, "0.5 0.25 1 0");
    std::unique_ptr<SceneGeometry> scene;
    unsigned long reports = 0;
    Read(scene, reports);
    const float expected[] = {0.5f, 0.25f, 1.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(Floats(scene->RoomNormals(), 6), Floats(expected, 6));
}

TEST_F(GeometryFolder, BoardOfOtherThanSixteenVerticesIsRefused) {
    // Fifteen well-formed vertices: the texture table and the wall and goal vertices
    // assume sixteen, so the board is left empty rather than half read.
    std::string board = "15\n";
    for (int i = 0; i < 15; ++i) {
        board += "1 -1.5 5 1\n";
    }
    Write(DataFiles::BoardData, board);
    Write(DataFiles::RoomData, "0");
    std::unique_ptr<SceneGeometry> scene;
    unsigned long reports = 0;
    const std::string messages = Read(scene, reports);
    EXPECT_EQ(scene->BoardVertexCount(), 0u);
    EXPECT_EQ(reports, 1u) << messages;
    EXPECT_NE(messages.find((m_folder / DataFiles::BoardData).string() + ": holds 15 board vertices"),
              std::string::npos)
        << messages;
}

TEST_F(GeometryFolder, ShortOrMalformedBoardLeavesNoBoard) {
    // Padded out, so the file is long enough to hold 16 vertices and is read, not
    // refused; zeros for the rest would put walls and goal lines at the origin.
    for (const char* tail : {"", "2 -1.5 five 1\n"}) {
        SCOPED_TRACE(tail);
        Write(DataFiles::BoardData, "16\n1 -1.5 5 1\n" + std::string(tail) + std::string(200, '\n'));
        Write(DataFiles::BoardNormals, "0 1 0");
        Write(DataFiles::RoomData, "0");
        std::unique_ptr<SceneGeometry> scene;
        unsigned long reports = 0;
        const std::string messages = Read(scene, reports);
        EXPECT_EQ(scene->BoardVertexCount(), 0u);
        // One message, for the data file; the normals of no board are not read.
        EXPECT_EQ(reports, 1u) << messages;
        EXPECT_NE(messages.find("; no board is drawn"), std::string::npos) << messages;
    }
}

TEST_F(GeometryFolder, FolderWithoutTrailingSlashGetsOne) {
    Write(DataFiles::RoomData, "1 1 2 3 1");
    Write(DataFiles::RoomNormals, "0 1 0");
    std::unique_ptr<SceneGeometry> withSlash;
    std::unique_ptr<SceneGeometry> withoutSlash;
    const Reports said = CaptureReports([&] {
        withSlash = std::make_unique<SceneGeometry>(m_folder.string() + "/");
        withoutSlash = std::make_unique<SceneGeometry>(m_folder.string());
    });
    EXPECT_EQ(said.count, 2u) << said.text; // only the missing board file, once each
    EXPECT_EQ(withSlash->RoomVertexCount(), 1u);
    EXPECT_EQ(withoutSlash->RoomVertexCount(), 1u);
}

} // namespace
