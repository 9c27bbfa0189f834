// The game's start and its tick. A tick takes the steps of one frame that change the
// game, in the frame's order and with its numbers; what the frame shows of them is
// noted in the tick's view for the renderer.

#include "Game.h"

#include <cstring>

#include "BoardLayout.h"
#include "FlipperMass.h"
#include "Player.h"
#include "StateWalk.h"

Game::Game() : Game(DataFolder()) {}

Game::Game(const DataFolder& data) : m_scene(data) {}

Game::~Game() {
    delete[] m_pucks;
    delete[] m_players;
}

void Game::Start() {
    for (bool& on : m_local.lightOn)
        on = true;

    PlaceViewAtStart();

    // Start grid: three pucks along x = 2.5 from z = -3 in steps of 2.5, the fourth
    // at (0, -3). The loop also stops should a fall below -2.5.
    m_puckCount = 1;
    m_pucks = new Puck[MaxPucks];
    float a = 2.5f;
    float b = -3.0f;
    for (std::uint32_t i = 0; i < MaxPucks && a >= -2.5f; ++i) {
        m_pucks[i].SetStart(a, b);
        b += 2.5f;
        if (b > 2.0f) {
            b = -3.0f;
            a -= 2.5f;
        }
    }

    for (float& angle : m_strokeAngle)
        angle = 0.0f;
    m_local.blendTextures = false;
    // Full screen is the shell's choice at the start, as the level and the players are.
    m_computerArmed = true;

    m_players = new Player[2];
    NamePlayers();

    m_gameStarted = false;
    m_local.followPuck = false;
    m_local.wireframe = false;
    m_local.introY = -10.0f;
    m_local.introZ = -40.0f;
}

void Game::Tick() {
    m_events.Clear();
    // Paused ticks are still counted, so demos and traces stay in step; the view of
    // the last tick stays as it was.
    if (Paused())
        return;
    ComputeForces();
    NoteStrokeStarts();
    DriveFlippers();
    NoteFiring();
    GlideIntro();
    FollowPuck();
    for (TickView::PuckPose& pose : m_view.pucks)
        pose.shown = false;
    if (m_gameStarted) {
        PlayOneTick();
        RunMatchRules();
    }
    PlaceFlippers(m_flippers);
    RefreshWinners();
    NoteMatch();
}

void Game::NamePlayers() {
    m_players[0].SetName(m_twoPlayers ? "PLAYER 2" : "COMPUTER");
    m_players[1].SetName(m_twoPlayers ? "PLAYER 1" : "USER");
}

void Game::SetNetworkSide(int side) {
    m_networkSide = side;
    // Neither the players nor the computer's level is a choice of the match.
    if (NetworkMatch())
        m_menuItem = MenuItem::Rules;
}

void Game::PlayOnAlone() {
    const bool leftEnd = m_networkSide == 0;
    m_networkSide = -1;
    m_twoPlayers = false;
    NamePlayers();
    if (leftEnd) {
        StartNewMatch();
        PlaceViewAtStart();
    }
    m_paused = true;
}

void Game::PlaceViewAtStart() {
    m_local.viewZ = 0.0f;
    m_local.viewY = 0.0f;
    // The left end's player between two machines has their own end nearest, on the right.
    m_local.yaw = m_networkSide == 0 ? 180.0f : 0.0f;
    m_local.pitch = 10.0f;
}

void Game::ComputeForces() {
    for (int k = 0; k < FlipperCount; ++k)
        m_flipperForce[k] = m_flippers[k].Force() * FlipperMass;
}

void Game::GlideIntro() {
    m_view.introShown = !m_local.followPuck;
    m_view.introY = m_local.introY;
    m_view.introZ = m_local.introZ;
    // The glide goes on in follow mode too; the new values show next tick.
    if (m_local.introY < -1.0f)
        m_local.introY += 0.1f;
    if (m_local.introZ < -20.0f)
        m_local.introZ += 0.1f;
}

void Game::FollowPuck() {
    m_view.followed = m_local.followPuck;
    if (!m_local.followPuck)
        return;
    const Puck& first = m_pucks[0];
    if (first.m_parked)
        m_local.followPuck = false;
    // The camera still follows in the tick in which following ends.
    m_view.followX = 2.0f * first.Radius() - first.m_x;
    m_view.followZ = -first.m_z;
}

void Game::PlayOneTick() {
    // Each puck's board contacts are resolved before its flipper contacts, on the
    // position its own update has just advanced; pucks meet each other last.
    for (std::uint32_t i = 0; i < m_puckCount; ++i) {
        Puck& puck = m_pucks[i];
        TickView::PuckPose& pose = m_view.pucks[i];
        pose.shown = !puck.m_parked;
        puck.Update(m_parkingSlot);
        pose.x = puck.m_x;
        pose.z = puck.m_z;
        pose.spinAngle = puck.SpinAngle();
        CollisionWorld::BoardContact board = m_collisionWorld.CollideWithBoard(m_scene, puck);
        if (board.scorer >= 0 && m_matchWinner >= 0) {
            // The match is decided: a puck L brought back parks without a point.
            board.scorer = -1;
        } else if (board.scorer >= 0) {
            m_players[board.scorer].AddPoint();
            if (m_rules == RuleSet::Match && m_players[board.scorer].Score() >= Player::WinningScore)
                EndMatch(board.scorer);
        }
        const unsigned struck = m_collisionWorld.CollideWithFlippers(m_flippers[0], m_flippers[1],
                                                                     m_flippers[2], m_flippers[3], puck);
        m_flippersTouching[i] = struck;
        NotePuckContacts(i, pose.shown, board, struck);
    }
    for (std::uint32_t i = m_puckCount; i < MaxPucks; ++i)
        ForgetPuckContacts(i);
    NotePairContacts(m_collisionWorld.CollidePucks(m_pucks, m_puckCount));
    // The computer fires for the next tick: that stroke starts there.
    NoteFiring();
    RunComputerOpponent();
}

void Game::PlaceFlippers(Flipper* flippers) {
    // Flippers 2 and 4 are shown with their angle negated so every stroke swings its
    // tip toward the middle of the board. The negated angle is kept: the next tick's
    // stroke drive starts from it, and the collision tests above have already seen
    // the angle the stroke drive gave.
    using BoardLayout::FlipperPivotX;
    using BoardLayout::FlipperPivotZ;
    using BoardLayout::PlayLevel;
    flippers[0].SetPosition(FlipperPivotX, PlayLevel, FlipperPivotZ);
    flippers[1].SetPosition(-FlipperPivotX, PlayLevel, FlipperPivotZ);
    flippers[1].SetAngle(-flippers[1].Angle());
    flippers[2].SetPosition(-FlipperPivotX, PlayLevel, -FlipperPivotZ);
    flippers[2].SetYaw(-180.0f);
    flippers[3].SetPosition(FlipperPivotX, PlayLevel, -FlipperPivotZ);
    flippers[3].SetAngle(-flippers[3].Angle());
    flippers[3].SetYaw(-180.0f);
}

void Game::RefreshWinners() {
    // Refreshed after the panel has shown the flags, so a win shows from the tick
    // after the point that made it.
    for (int i = 0; i < 2; ++i) {
        m_view.wonShown[i] = m_players[i].HasWon();
        m_players[i].SetWon(m_players[i].Score() >= Player::WinningScore);
    }
}

namespace {

/// FNV-1a over the bytes of each hashed field in turn, as the state walk gives them.
/// With `matchOnly`, the player's view is left out.
class StateHash {
public:
    StateHash(std::uint64_t seed, bool matchOnly) : m_hash(seed), m_matchOnly(matchOnly) {}

    template <typename T> void Field(const char* key, const T& value) {
        if (Hashed(key))
            Bytes(value);
    }
    void Field(const char* key, const char* text) {
        if (!Hashed(key))
            return;
        for (; *text != '\0'; ++text)
            Bytes(*text);
        Bytes('\0');
    }
    void Field(const char* key, const Vector3& v) {
        if (!Hashed(key))
            return;
        Bytes(v.x);
        Bytes(v.y);
        Bytes(v.z);
    }
    template <typename T> void Fields(const char* key, const T* values, std::size_t count) {
        if (!Hashed(key))
            return;
        for (std::size_t i = 0; i < count; ++i)
            Bytes(values[i]);
    }
    template <typename Each> void Objects(const char*, std::size_t count, Each each) {
        for (std::size_t i = 0; i < count; ++i)
            each(*this, i);
    }
    template <typename T> void TraceOnly(const char*, const T&) {}

    std::uint64_t Value() const { return m_hash; }

private:
    bool Hashed(const char* key) const {
        if (!m_matchOnly)
            return true;
        for (const char* local : LocalViewKeys) {
            if (std::strcmp(key, local) == 0)
                return false;
        }
        return true;
    }

    template <typename T> void Bytes(const T& value) {
        unsigned char bytes[sizeof value];
        std::memcpy(bytes, &value, sizeof value);
        for (unsigned char byte : bytes) {
            m_hash ^= byte;
            m_hash *= 1099511628211ull;
        }
    }

    std::uint64_t m_hash;
    bool m_matchOnly;
};

} // namespace

std::uint64_t HashGameState(const Game& g, std::uint64_t seed) {
    StateHash h(seed, false);
    WalkGameState(g, h);
    return h.Value();
}

std::uint64_t HashMatchState(const Game& g, std::uint64_t seed) {
    StateHash h(seed, true);
    WalkGameState(g, h);
    return h.Value();
}
