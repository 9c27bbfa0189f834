#include "SceneryCache.h"

#include <cstring>
#include <type_traits>

void SceneryCache::SetUp() {
    m_room.copy.SetUp();
    m_scenery.copy.SetUp();
}

SceneryCache::Kept SceneryCache::Restore(const FrameDescription& frame, int width, int height) {
    // Before anything is drawn, so what the storage's first blit took is the window's
    // clear picture, and the frame that saves a copy only copies.
    m_room.copy.Prepare(width, height);
    m_scenery.copy.Prepare(width, height);
    Key key;
    KeyOf(frame, width, height, key);
    m_scenery.steady = m_hasLastKey && std::memcmp(&key, &m_lastKey, sizeof key) == 0;
    m_room.steady = m_hasLastKey && std::memcmp(&key.room, &m_lastKey.room, sizeof key.room) == 0;
    std::memcpy(&m_lastKey, &key, sizeof key);
    m_hasLastKey = true;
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
