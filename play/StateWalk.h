#pragma once

#include <cstddef>
#include <cstdint>

#include "Game.h"
#include "Player.h"

/// A flag the trace shows and the state hash leaves out. `resting` is its value
/// whenever the feature behind it is left alone: traces made before the flag existed
/// still compare once it is left out at that value.
template <typename T> struct TraceOnlyField {
    const char* key;
    T (*read)(const Game& game);
    T resting;
};
using TraceOnlyFlag = TraceOnlyField<bool>;
/// A word, and a number, the trace shows and the state hash leaves out, alike.
using TraceOnlyText = TraceOnlyField<const char*>;
using TraceOnlyNumber = TraceOnlyField<int>;

/// Every trace-only field of the game. A field that joins the state from now on joins
/// here, so the pinned hash and the reference traces hold; one that joined the hash
/// would mean pinning a new hash on purpose.
inline constexpr TraceOnlyFlag TraceOnlyFlags[] = {
    {"paused", [](const Game& game) { return game.Paused(); }, false},
    {"helpShown", [](const Game& game) { return game.HelpShown(); }, false},
    {"menuShown", [](const Game& game) { return game.MenuShown(); }, false},
};

inline constexpr TraceOnlyText TraceOnlyTexts[] = {
    {"computer", [](const Game& game) { return ComputerLevelName(game.Level()); }, "normal"},
    {"rules", [](const Game& game) { return RuleSetName(game.RulesPlayed()); }, "open"},
    {"menuItem", [](const Game& game) { return MenuItemName(game.MenuSelection()); }, "players"},
};

/// "players" is the sides' list, so the count of people playing has a key of its own.
inline constexpr TraceOnlyNumber TraceOnlyNumbers[] = {
    {"playerCount", [](const Game& game) { return game.TwoPlayers() ? 2 : 1; }, 1},
    // Match rules' state, which open rules leave at rest.
    {"serveCountdown", [](const Game& game) { return game.ServeCountdown(); }, 0},
    {"serves", [](const Game& game) { return static_cast<int>(game.Serves()); }, 0},
    {"matchWinner", [](const Game& game) { return game.MatchWinner(); }, -1},
    {"longestStall", [](const Game& game) { return game.LongestStall(); }, 0},
};

/// The trace keys of the player's view (LocalView). The match's hash leaves them out:
/// two machines playing one match each look at it their own way.
inline constexpr const char* LocalViewKeys[] = {
    "blendTextures", "followPuck", "fullscreen",      "introY", "introZ", "lastMouse", "leftButtonDown",
    "lightsOn",      "pitch",      "rightButtonDown", "viewY",  "viewZ",  "wireframe", "yaw",
};

/// Walks every field of the game's state that the trace shows, each once, under its
/// trace key: the one list the trace and the state hash both read. The hashed fields
/// come in the hash's order, which is the keys' alphabetical order; changing it, or a
/// field's type, changes the pinned hash. The visitor takes:
///   Field(key, value)         a flag, a number, a text (const char*) or a Vector3
///   Fields(key, values, n)    n flags or numbers in a row
///   Objects(key, n, each)     n objects; each(visitor, i) walks the i-th one's fields
///   TraceOnly(key, value)     a field of TraceOnlyFlags, TraceOnlyTexts or TraceOnlyNumbers
/// The trace adds the tick's number and the frame rate, which are the shell's.
template <typename Visitor> void WalkGameState(const Game& g, Visitor& v) {
    v.Field("blendTextures", g.BlendTextures());
    v.Field("computerArmed", g.ComputerArmed());
    v.Fields("flipperForce", g.FlipperForces(), FlipperCount);
    v.Objects("flippers", FlipperCount, [&g](auto& item, std::size_t k) {
        const Flipper& flipper = g.Flippers()[k];
        item.Field("angle", flipper.Angle());
        item.Field("strength", flipper.Strength());
        item.Field("firing", flipper.IsFiring());
        item.Field("returning", flipper.IsReturning());
    });
    v.Field("followPuck", g.FollowsPuck());
    v.Field("fullscreen", g.Fullscreen());
    v.Field("gameStarted", g.GameStarted());
    v.Field("introY", g.IntroY());
    v.Field("introZ", g.IntroZ());
    const int lastMouse[2] = {g.LastMouseX(), g.LastMouseY()};
    v.Fields("lastMouse", lastMouse, 2);
    v.Field("leftButtonDown", g.LeftButtonDown());
    v.Fields("lightsOn", g.LightsOn(), LightCount);
    v.Field("parkingSlot", g.ParkingSlot());
    v.Field("pitch", g.Pitch());
    // Pucks and players exist from Start on; before it both lists are empty.
    v.Objects("players", g.Players() != nullptr ? 2u : 0u, [&g](auto& item, std::size_t i) {
        const Player& player = g.Players()[i];
        item.Field("name", player.Name());
        item.Field("score", player.Score());
        item.Field("won", player.HasWon());
    });
    v.Field("puckCount", g.PuckCount());
    v.Objects("pucks", g.Pucks() != nullptr ? std::size_t{MaxPucks} : 0u, [&g](auto& item, std::size_t i) {
        const Puck& puck = g.Pucks()[i];
        item.Field("x", puck.m_x);
        item.Field("z", puck.m_z);
        item.Field("parked", puck.m_parked);
        item.Field("step", puck.Step());
        item.Field("speed", puck.LastSpeed());
        item.Field("spinStep", puck.SpinStep());
        item.Field("spinAngle", puck.SpinAngle());
        item.Field("direction", puck.Direction());
        item.Field("spinDirection", puck.SpinDirection());
    });
    v.Field("rightButtonDown", g.RightButtonDown());
    v.Fields("strokeAngle", g.StrokeAngles(), FlipperCount);
    v.Field("viewY", g.ViewY());
    v.Field("viewZ", g.ViewZ());
    v.Field("wireframe", g.Wireframe());
    v.Field("yaw", g.Yaw());
    for (const TraceOnlyFlag& flag : TraceOnlyFlags)
        v.TraceOnly(flag.key, flag.read(g));
    for (const TraceOnlyText& text : TraceOnlyTexts)
        v.TraceOnly(text.key, text.read(g));
    for (const TraceOnlyNumber& number : TraceOnlyNumbers)
        v.TraceOnly(number.key, number.read(g));
}
