#include "SceneryCache.h"

#include <cstring>
#include <initializer_list>
#include <type_traits>

void SceneryCache::SetUp() {
    m_room.copy.SetUp();
    m_scenery.copy.SetUp();
}

SceneryCache::Kept SceneryCache::Restore(const FrameDescription& frame, int width, int height) {
    Key key;
    KeyOf(frame, width, height, key);
    m_scenery.steady = m_hasLastKey && std::memcmp(&key, &m_lastKey, sizeof key) == 0;
    m_room.steady = m_hasLastKey && std::memcmp(&key.room, &m_lastKey.room, sizeof key.room) == 0;
    std::memcpy(&m_lastKey, &key, sizeof key);
    m_hasLastKey = true;
    // A copy's storage is made in the first frame whose key held from the last, for the
    // next frame to save into if it holds still: a run that never holds still (the
    // intro's glide, a short run) never pays for it, and the first blit, which is what
    // costs, falls in a frame that shows what the last one did. Before anything is
    // drawn, so what that blit took is the window's clear picture.
    for (Level* level : {&m_room, &m_scenery}) {
        level->stored = level->copy.HasStorage(width, height);
        if (level->steady && !level->stored)
            level->copy.Prepare(width, height);
    }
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

void SceneryCache::KeyOf(const FrameDescription& frame, int width, int height, Key& key) {
    // Copied and compared as bytes, the padding with the fields, so the key holds
    // every field of the parts it takes, present and future.
    static_assert(std::is_trivially_copyable_v<Key>, "the key is copied and compared as bytes");
    std::memset(&key, 0, sizeof key);
    std::memcpy(&key.room.room, &frame.room, sizeof frame.room);
    std::memcpy(&key.room.still, &frame.still, sizeof frame.still);
    key.room.width = width;
    key.room.height = height;
    std::memcpy(&key.table, &frame.table, sizeof frame.table);
}
