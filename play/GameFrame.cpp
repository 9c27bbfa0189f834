// The frame's description: what the renderer draws, taken from the state and the last
// tick's view. The renderer sees the game only through it.

#include <cstring>

#include "Game.h"
#include "Player.h"
#include "ScreenText.h"
#include "TickRate.h"

namespace {

/// Zero in every byte, padding too: the scenery cache compares these parts byte for
/// byte.
template <typename Part> void Clear(Part& part) {
    std::memset(&part, 0, sizeof part);
}

} // namespace

void Game::Describe(FrameDescription& frame) const {
    const TickView& view = m_view;

    FrameDescription::Room& room = frame.room;
    Clear(room);
    room.viewY = m_local.viewY;
    room.viewZ = m_local.viewZ;
    room.pitch = m_local.pitch;
    // A translation that is not made leaves its values out of the picture.
    room.introShown = view.introShown;
    room.introY = view.introShown ? view.introY : 0.0f;
    room.introZ = view.introShown ? view.introZ : 0.0f;
    for (int i = 0; i < LightCount; ++i)
        room.lightsOn[i] = m_local.lightOn[i];
    room.wireframe = m_local.wireframe;
    room.blendTextures = m_local.blendTextures;
    room.startPrompt = !m_gameStarted;

    FrameDescription::Table& table = frame.table;
    Clear(table);
    table.yaw = m_local.yaw;
    table.followed = view.followed;
    table.followX = view.followed ? view.followX : 0.0f;
    table.followZ = view.followed ? view.followZ : 0.0f;
    table.twoPlayers = m_twoPlayers;
    table.networkSide = static_cast<signed char>(m_networkSide);

    FrameDescription::StillLines& still = frame.still;
    Clear(still);
    for (int k = 0; k < FlipperCount; ++k)
        still.flipperForce[k] = m_flipperForce[k];
    for (int i = 0; i < 2; ++i) {
        FrameDescription::StillLines::Side& side = still.sides[i];
        std::strncpy(side.name, m_players[i].Name(), sizeof side.name - 1);
        side.score = m_players[i].Score();
        // The winner lines as they stood before the tick refreshed the flags.
        side.won = view.wonShown[i];
    }
    still.matchRules = m_rules == RuleSet::Match;
    still.turned = m_networkSide == 0;
    still.level = m_twoPlayers ? nullptr : ComputerLevelName(m_computerLevel);

    frame.scene = &m_scene;
    for (std::uint32_t i = 0; i < MaxPucks; ++i) {
        const Puck& puck = m_pucks[i];
        const TickView::PuckPose& seen = view.pucks[i];
        // Before play starts, and for a parked puck, the tick saw no puck.
        frame.pucks[i] = {seen.shown, seen.x, puck.m_y, seen.z, seen.spinAngle, puck.Radius(), puck.Height()};
    }
    for (int k = 0; k < FlipperCount; ++k) {
        const Flipper& flipper = m_flippers[k];
        FrameDescription::FlipperPose& pose = frame.flippers[k];
        pose.x = flipper.X();
        pose.y = flipper.Y();
        pose.z = flipper.Z();
        pose.angle = flipper.Angle();
        pose.yaw = flipper.Yaw();
        for (int j = 0; j < 8; ++j) {
            pose.normals[j] = flipper.Normal(j);
            pose.corners[j] = flipper.Corner(j);
        }
    }

    frame.firstPuckStep = m_pucks[0].Step();
    frame.firstPuckSpeed = m_pucks[0].LastSpeed();
    // Only a level other than the usual one is named, so the usual panel stays as it
    // always was.
    frame.unusualLevel = m_computerLevel != ComputerLevel::Normal && !m_twoPlayers
                             ? ComputerLevelName(m_computerLevel)
                             : nullptr;

    frame.match = view.match;
    frame.matchRules = m_rules == RuleSet::Match;
    if (frame.matchRules) {
        // The match's own winner: a win ends it, so the scores cannot overtake it.
        frame.winner = m_matchWinner;
        frame.winnerHolds = m_matchWinner >= 0;
    } else {
        // The scores decide at once when R has reset them; the tick forgets the winner next.
        frame.winner = view.match.firstWinner;
        frame.winnerHolds =
            view.match.firstWinner >= 0 && m_players[view.match.firstWinner].Score() >= Player::WinningScore;
    }
    // Match rules serve by themselves and count the serve down instead.
    frame.waitingForServe = m_gameStarted && !frame.matchRules;
    for (std::uint32_t i = 0; i < m_puckCount && frame.waitingForServe; ++i)
        frame.waitingForServe = m_pucks[i].m_parked;
    frame.serveCountdownSeconds = (m_serveCountdown + NominalTicksPerSecond - 1) / NominalTicksPerSecond;

    frame.paused = Paused();
    frame.pausedByFocusLoss = PausedByFocusLoss();
    frame.helpShown = m_helpShown;
    frame.anyKeyPressed = m_anyKeyPressed;
    frame.computerLevel = ComputerLevelName(m_computerLevel);
    frame.menuShown = MenuShown();
    frame.menuSelection = m_menuItem;
    frame.menuLevelUsed = MenuItemUsed(MenuItem::Computer);
    frame.menuPlayersUsed = MenuItemUsed(MenuItem::Players);
    frame.rules = RuleSetName(m_rules);
    frame.text = &TheScreenText();
}
