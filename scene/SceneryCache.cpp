#include "SceneryCache.h"

#include <algorithm>
#include <cstring>
#include <iterator>

void SceneryCache::SetUp() {
    m_copy.SetUp();
}

bool SceneryCache::Restore(const Game& game, int width, int height) {
    const Key key = KeyOf(game, width, height);
    m_steady = m_lastKey && key == *m_lastKey;
    m_lastKey = key;
    return m_steady && m_held && m_copy.Restore(width, height);
}

void SceneryCache::Drawn(int width, int height) {
    // Each light's marker is lit by the lights placed before it in this frame and by
    // the rest where the previous frame placed them, so the scenery settles only in the
    // second frame of a view: that one is saved.
    m_held = m_steady && m_copy.Save(width, height);
}

bool SceneryCache::Key::operator==(const Key& o) const {
    return viewY == o.viewY && viewZ == o.viewZ && yaw == o.yaw && pitch == o.pitch &&
           std::equal(std::begin(lightsOn), std::end(lightsOn), std::begin(o.lightsOn)) &&
           wireframe == o.wireframe && blendTextures == o.blendTextures && gameStarted == o.gameStarted &&
           introShown == o.introShown && introY == o.introY && introZ == o.introZ && followed == o.followed &&
           followX == o.followX && followZ == o.followZ && twoPlayers == o.twoPlayers && width == o.width &&
           height == o.height && std::strcmp(stillLines, o.stillLines) == 0;
}

SceneryCache::Key SceneryCache::KeyOf(const Game& game, int width, int height) {
    const TickView& view = game.View();
    Key key;
    key.viewY = game.m_viewY;
    key.viewZ = game.m_viewZ;
    key.yaw = game.m_yaw;
    key.pitch = game.m_pitch;
    for (int i = 0; i < LightCount; ++i)
        key.lightsOn[i] = game.m_lightOn[i];
    key.wireframe = game.m_wireframe;
    key.blendTextures = game.m_blendTextures;
    key.gameStarted = game.m_gameStarted;
    // A translation that is not made leaves its values out of the picture.
    key.introShown = view.introShown;
    key.introY = view.introShown ? view.introY : 0.0f;
    key.introZ = view.introShown ? view.introZ : 0.0f;
    key.followed = view.followed;
    key.followX = view.followed ? view.followX : 0.0f;
    key.followZ = view.followed ? view.followZ : 0.0f;
    key.twoPlayers = game.m_twoPlayers;
    key.width = width;
    key.height = height;
    StatusPanel::FormatStillLines(game, key.stillLines);
    return key;
}
