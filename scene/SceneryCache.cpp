#include "SceneryCache.h"

#include <algorithm>
#include <cstring>
#include <iterator>

void SceneryCache::SetUp() {
    m_room.copy.SetUp();
    m_scenery.copy.SetUp();
}

SceneryCache::Kept SceneryCache::Restore(const Game& game, int width, int height) {
    // Before anything is drawn, so what the storage's first blit took is the window's
    // clear picture, and the frame that saves a copy only copies.
    m_room.copy.Prepare(width, height);
    m_scenery.copy.Prepare(width, height);
    const Key key = KeyOf(game, width, height);
    m_scenery.steady = m_lastKey && key == *m_lastKey;
    m_room.steady = m_lastKey && key.room == m_lastKey->room;
    m_lastKey = key;
    if (m_scenery.Restore(width, height))
        return Kept::Scenery;
    // The room's copy leaves the lights where OpenGL has them: every frame since the
    // one that last placed them had this room's key, so they stand where this frame
    // would place them.
    if (m_room.Restore(width, height))
        return Kept::Room;
    return Kept::Nothing;
}

void SceneryCache::RoomDrawn(int width, int height) {
    m_room.Drawn(KeepsRoom(), width, height);
}

void SceneryCache::Drawn(int width, int height) {
    m_scenery.Drawn(KeepsScenery(), width, height);
}

bool SceneryCache::RoomKey::operator==(const RoomKey& o) const {
    return viewY == o.viewY && viewZ == o.viewZ && pitch == o.pitch &&
           std::equal(std::begin(lightsOn), std::end(lightsOn), std::begin(o.lightsOn)) &&
           wireframe == o.wireframe && blendTextures == o.blendTextures && gameStarted == o.gameStarted &&
           introShown == o.introShown && introY == o.introY && introZ == o.introZ && width == o.width &&
           height == o.height && std::strcmp(stillLines, o.stillLines) == 0;
}

bool SceneryCache::Key::operator==(const Key& o) const {
    return room == o.room && yaw == o.yaw && followed == o.followed && followX == o.followX &&
           followZ == o.followZ && twoPlayers == o.twoPlayers;
}

SceneryCache::Key SceneryCache::KeyOf(const Game& game, int width, int height) {
    const TickView& view = game.View();
    Key key;
    key.room.viewY = game.ViewY();
    key.room.viewZ = game.ViewZ();
    key.room.pitch = game.Pitch();
    for (int i = 0; i < LightCount; ++i)
        key.room.lightsOn[i] = game.LightsOn()[i];
    key.room.wireframe = game.Wireframe();
    key.room.blendTextures = game.BlendTextures();
    key.room.gameStarted = game.GameStarted();
    // A translation that is not made leaves its values out of the picture.
    key.room.introShown = view.introShown;
    key.room.introY = view.introShown ? view.introY : 0.0f;
    key.room.introZ = view.introShown ? view.introZ : 0.0f;
    key.room.width = width;
    key.room.height = height;
    key.yaw = game.Yaw();
    key.followed = view.followed;
    key.followX = view.followed ? view.followX : 0.0f;
    key.followZ = view.followed ? view.followZ : 0.0f;
    key.twoPlayers = game.TwoPlayers();
    StatusPanel::FormatStillLines(game, key.room.stillLines);
    return key;
}
