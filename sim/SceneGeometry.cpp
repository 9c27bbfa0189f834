#include "SceneGeometry.h"

#include "DataFiles.h"
#include "FileAccess.h"
#include "Report.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

/// Texture t of each board vertex pair; s is 0 for the even and 1 for the odd vertex.
/// The middle band (pairs 3 to 4) takes 0.48 of the picture, the six others 0.08 each.
constexpr float BoardPairT[BoardLayout::VertexCount / 2] = {0.0f,  0.08f, 0.16f, 0.24f,
                                                            0.72f, 0.8f,  0.88f, 1.0f};

/// A count: one or more decimal digits, nothing else, and no more than 32 bits hold.
bool ParseCount(const std::string& token, std::uint32_t& count) {
    const char* first = token.data();
    const char* last = first + token.size();
    if (first == last || *first < '0' || *first > '9') {
        return false;
    }
    const auto result = std::from_chars(first, last, count);
    return result.ec == std::errc() && result.ptr == last;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

/// A decimal real: optional sign, digits with an optional ".", optional exponent, read
/// as a single-precision float. "inf", "nan", hexadecimal and values a float cannot
/// hold are refused.
bool ParseFloat(const std::string& token, float& value) {
    std::size_t i = 0;
    const std::size_t n = token.size();
    if (i < n && (token[i] == '+' || token[i] == '-')) {
        ++i;
    }
    const std::size_t numberStart = token[0] == '+' ? 1 : 0;
    std::size_t digits = 0;
    while (i < n && IsDigit(token[i])) {
        ++i;
        ++digits;
    }
    if (i < n && token[i] == '.') {
        ++i;
        while (i < n && IsDigit(token[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return false;
    }
    if (i < n && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < n && (token[i] == '+' || token[i] == '-')) {
            ++i;
        }
        std::size_t exponentDigits = 0;
        while (i < n && IsDigit(token[i])) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return false;
        }
    }
    if (i != n) {
        return false;
    }
    const char* last = token.data() + n;
    const auto result = std::from_chars(token.data() + numberStart, last, value, std::chars_format::general);
    return result.ec == std::errc() && result.ptr == last;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

SceneGeometry::SceneGeometry() : SceneGeometry(DataFolder()) {}

SceneGeometry::SceneGeometry(const std::string& folder) : SceneGeometry(DataFolder(folder)) {}

SceneGeometry::SceneGeometry(const DataFolder& data) : m_data(data) {
    Open();
    ReadCounts();
    // Value-initialised, so whatever a short file does not supply is zero.
    m_roomVertices.reset(new float[std::size_t{m_roomVertexCount} * 4]());
    m_boardVertices.reset(new float[std::size_t{m_boardVertexCount} * 4]());
    m_roomNormals.reset(new float[std::size_t{m_roomVertexCount} * 3]());
    m_boardNormals.reset(new float[std::size_t{m_boardVertexCount} * 3]());
    ReadRoomVertices();
    ReadRoomNormals();
    ReadBoardVertices();
    ReadBoardNormals();
}

bool SceneGeometry::DataFile::NextToken(std::string& token) {
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    const std::size_t start = at;
    while (at < text.size() && !IsSpace(text[at]))
        ++at;
    token.assign(text, start, at - start);
    return at > start;
}

SceneGeometry::DataFile SceneGeometry::OpenFile(const char* name) const {
    DataFile file;
    const FileRead read = ReadWholeFile(m_data.Path(name).c_str(), MaxFileBytes, file.text);
    file.readable = read.outcome == ReadOutcome::Ok;
    file.problem = read.problem;
    return file;
}

void SceneGeometry::Open() {
    m_roomDataFile = OpenFile(DataFiles::RoomData);
    m_roomNormalsFile = OpenFile(DataFiles::RoomNormals);
    m_boardDataFile = OpenFile(DataFiles::BoardData);
    m_boardNormalsFile = OpenFile(DataFiles::BoardNormals);
}

void SceneGeometry::ReadCounts() {
    m_roomVertexCount = ReadCount(m_roomDataFile, DataFiles::RoomData, "room", MaxRoomVertices);
    // Past 16 the board is refused below, with a message of its own.
    m_boardVertexCount = ReadCount(m_boardDataFile, DataFiles::BoardData, "board", 0xffffffffu);
    if (m_boardVertexCount != 0 && m_boardVertexCount != BoardLayout::VertexCount) {
        // The texture table and the collision world's wall and goal vertices assume 16.
        ReportError("%s: holds %u board vertices, but the board needs exactly %u; no board is drawn",
                    m_data.Path(DataFiles::BoardData).c_str(), m_boardVertexCount, BoardLayout::VertexCount);
        m_boardVertexCount = 0;
    }
}

std::uint32_t SceneGeometry::ReadCount(DataFile& file, const char* name, const char* piece,
                                       std::uint32_t most) {
    const std::string path = m_data.Path(name);
    if (!file.readable) {
        ReportError("%s %s; no %s is drawn", path.c_str(), file.problem.c_str(), piece);
        return 0;
    }
    std::string token;
    if (!file.NextToken(token)) {
        ReportError("%s: holds no vertex count; no %s is drawn", path.c_str(), piece);
        return 0;
    }
    std::uint32_t count = 0;
    if (!ParseCount(token, count)) {
        ReportError("%s: vertex count \"%s\" is not an unsigned decimal number; no %s is drawn", path.c_str(),
                    Quoted(token).c_str(), piece);
        file.readable = false;
        return 0;
    }
    if (count > most) {
        ReportError("%s: vertex count %u is more than the %u a %s may have; no %s is drawn", path.c_str(),
                    count, most, piece, piece);
        return 0;
    }
    // Each vertex is four numbers, and every number takes at least two bytes (a digit and
    // a separator), so a count that needs more bytes than the file has is wrong; refusing
    // it here keeps a damaged count from sizing the arrays.
    const std::uint64_t fileSize = file.text.size();
    if (std::uint64_t{count} * 4 * 2 > fileSize) {
        ReportError("%s: vertex count %u is more than a file of %llu bytes can hold; no %s is drawn",
                    path.c_str(), count, static_cast<unsigned long long>(fileSize), piece);
        return 0;
    }
    return count;
}

bool SceneGeometry::ReadNumbers(DataFile& file, const char* name, float* numbers, std::uint64_t total,
                                const char* outcome) {
    if (total == 0) {
        return true;
    }
    const std::string path = m_data.Path(name);
    if (!file.readable) {
        ReportError("%s %s%s", path.c_str(), file.problem.c_str(), outcome);
        return false;
    }
    std::string token;
    for (std::uint64_t i = 0; i < total; ++i) {
        if (!file.NextToken(token)) {
            ReportError("%s: ends after %llu of %llu numbers%s", path.c_str(),
                        static_cast<unsigned long long>(i), static_cast<unsigned long long>(total), outcome);
            return false;
        }
        if (!ParseFloat(token, numbers[i])) {
            numbers[i] = 0.0f;
            ReportError("%s: number %llu of %llu, \"%s\", is not a decimal number a float can hold%s",
                        path.c_str(), static_cast<unsigned long long>(i + 1),
                        static_cast<unsigned long long>(total), Quoted(token).c_str(), outcome);
            file.readable = false;
            return false;
        }
        // A float can hold 3e38, but a board that large puts walls and pucks far
        // outside the room and overflows the physics: damaged, like a malformed number.
        if (!(std::fabs(numbers[i]) <= MaxCoordinate)) {
            numbers[i] = 0.0f;
            ReportError("%s: number %llu of %llu, \"%s\", is beyond the %g a board or room may measure%s",
                        path.c_str(), static_cast<unsigned long long>(i + 1),
                        static_cast<unsigned long long>(total), Quoted(token).c_str(),
                        static_cast<double>(MaxCoordinate), outcome);
            file.readable = false;
            return false;
        }
    }
    return true;
}

void SceneGeometry::ReadRoomVertices() {
    ReadNumbers(m_roomDataFile, DataFiles::RoomData, m_roomVertices.get(), std::uint64_t{m_roomVertexCount} * 4);
    m_roomDataFile = DataFile();
}

void SceneGeometry::ReadRoomNormals() {
    ReadNumbers(m_roomNormalsFile, DataFiles::RoomNormals, m_roomNormals.get(),
                std::uint64_t{m_roomVertexCount} * 3);
    m_roomNormalsFile = DataFile();
    // Each quad shows the whole picture once, corners in vertex order.
    const float corners[4][2] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    for (int c = 0; c < 4; ++c) {
        m_roomTexCoords[c][0] = corners[c][0];
        m_roomTexCoords[c][1] = corners[c][1];
    }
}

void SceneGeometry::ReadBoardVertices() {
    // A board with zeros for its missing vertices would put walls and goal lines at
    // the origin, where the collision world would read them every frame: a short or
    // malformed board file leaves no board at all.
    if (!ReadNumbers(m_boardDataFile, DataFiles::BoardData, m_boardVertices.get(),
                     std::uint64_t{m_boardVertexCount} * 4, "; no board is drawn"))
        m_boardVertexCount = 0;
    m_boardDataFile = DataFile();
}

void SceneGeometry::ReadBoardNormals() {
    ReadNumbers(m_boardNormalsFile, DataFiles::BoardNormals, m_boardNormals.get(),
                std::uint64_t{m_boardVertexCount} * 3);
    m_boardNormalsFile = DataFile();
    for (std::uint32_t i = 0; i < BoardLayout::VertexCount; ++i) {
        m_boardTexCoords[i][0] = (i % 2 == 0) ? 0.0f : 1.0f;
        m_boardTexCoords[i][1] = BoardPairT[i / 2];
    }
}
