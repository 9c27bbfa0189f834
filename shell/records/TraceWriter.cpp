#include "TraceWriter.h"

#include <nlohmann/json.hpp>

#include "Game.h"
#include "StateWalk.h"

namespace {
/// One JSON object of the fields the state walk gives it, every one under its key.
class TraceFields {
public:
    template <typename T> void Field(const char* key, const T& value) { m_object[key] = value; }
    void Field(const char* key, const Vector3& v) { m_object[key] = nlohmann::json::array({v.x, v.y, v.z}); }
    template <typename T> void Fields(const char* key, const T* values, std::size_t count) {
        nlohmann::json list = nlohmann::json::array();
        for (std::size_t i = 0; i < count; ++i)
            list.push_back(values[i]);
        m_object[key] = std::move(list);
    }
    template <typename Each> void Objects(const char* key, std::size_t count, Each each) {
        nlohmann::json list = nlohmann::json::array();
        for (std::size_t i = 0; i < count; ++i) {
            TraceFields item;
            each(item, i);
            list.push_back(std::move(item.m_object));
        }
        m_object[key] = std::move(list);
    }
    template <typename T> void TraceOnly(const char* key, const T& value) { m_object[key] = value; }

    nlohmann::json m_object = nlohmann::json::object();
};
} // namespace

void TraceWriter::Open(int descriptor, const std::string& fileName, int waitSeconds) {
    m_file.Open(descriptor, fileName, "trace file", waitSeconds);
}

void TraceWriter::OpenStandardOutput(int waitSeconds) {
    m_file.AdoptStandardOutput("trace line", waitSeconds);
}

void TraceWriter::Write(unsigned long tick, const Game& game, float fps) {
    if (m_file.IsOpen())
        m_file.Write("%s\n", Line(tick, game, fps).c_str());
}

std::string TraceWriter::Line(unsigned long tick, const Game& game, float fps) {
    // nlohmann keeps the object's keys sorted; the order of a line does not matter
    // to a reader, only that every value reads back exactly.
    TraceFields line;
    line.Field(FrameKey, tick);
    WalkGameState(game, line);
    line.Field(FpsKey, fps);
    return line.m_object.dump();
}
