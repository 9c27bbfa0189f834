#include "TraceWriter.h"

#include <nlohmann/json.hpp>

#include "Game.h"
#include "Player.h"

namespace {
nlohmann::json Vector(const Vector3& v) {
    return nlohmann::json::array({v.x, v.y, v.z});
}

nlohmann::json FlipperState(const Flipper& flipper) {
    return {{"angle", flipper.Angle()},
            {"strength", flipper.Strength()},
            {"firing", flipper.IsFiring()},
            {"returning", flipper.IsReturning()}};
}

nlohmann::json PuckState(const Puck& puck) {
    return {{"x", puck.m_x},
            {"z", puck.m_z},
            {"parked", puck.m_parked},
            {"step", puck.Step()},
            {"speed", puck.LastSpeed()},
            {"spinStep", puck.SpinStep()},
            {"spinAngle", puck.SpinAngle()},
            {"direction", Vector(puck.Direction())},
            {"spinDirection", Vector(puck.SpinDirection())}};
}
} // namespace

bool TraceWriter::Open(const std::string& fileName) {
    return m_file.Open(fileName, true, "trace file");
}

void TraceWriter::Write(unsigned long tick, const Game& game, float fps) {
    if (m_file.IsOpen())
        m_file.Write("%s\n", Line(tick, game, fps).c_str());
}

std::string TraceWriter::Line(unsigned long tick, const Game& w, float fps) {
    // nlohmann keeps the object's keys sorted; the order of a line does not matter
    // to a reader, only that every value reads back exactly.
    nlohmann::json state = {
        {"frame", tick},
        {"gameStarted", w.m_gameStarted},
        {"puckCount", w.m_puckCount},
        {"computerArmed", w.m_computerArmed},
        {"followPuck", w.m_followPuck},
        {"wireframe", w.m_wireframe},
        {"blendTextures", w.m_blendTextures},
        {"fullscreen", w.m_fullscreen},
        {"lightsOn", {w.m_lightOn[0], w.m_lightOn[1], w.m_lightOn[2], w.m_lightOn[3]}},
        {"viewY", w.m_viewY},
        {"viewZ", w.m_viewZ},
        {"yaw", w.m_yaw},
        {"pitch", w.m_pitch},
        {"introY", w.m_introY},
        {"introZ", w.m_introZ},
        {"leftButtonDown", w.m_leftButtonDown},
        {"rightButtonDown", w.m_rightButtonDown},
        {"lastMouse", {w.m_lastMouseX, w.m_lastMouseY}},
        {"flipperForce", w.m_flipperForce},
        {"strokeAngle", w.m_strokeAngle},
        {"flippers",
         {FlipperState(w.m_flippers[0]), FlipperState(w.m_flippers[1]), FlipperState(w.m_flippers[2]),
          FlipperState(w.m_flippers[3])}},
        {"parkingSlot", w.m_parkingSlot},
        {"fps", fps},
        {"paused", w.Paused()},
        {"helpShown", w.HelpShown()},
    };
    nlohmann::json pucks = nlohmann::json::array();
    nlohmann::json players = nlohmann::json::array();
    if (w.m_pucks) {
        for (std::uint32_t i = 0; i < MaxPucks; ++i)
            pucks.push_back(PuckState(w.m_pucks[i]));
    }
    if (w.m_players) {
        for (int i = 0; i < 2; ++i)
            players.push_back({{"name", w.m_players[i].Name()},
                               {"score", w.m_players[i].Score()},
                               {"won", w.m_players[i].HasWon()}});
    }
    state["pucks"] = pucks;
    state["players"] = players;
    return state.dump();
}
