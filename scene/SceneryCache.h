#pragma once

#include "Frame.h"
#include "ViewCopy.h"

/// Kept pictures of the scenery, at two levels, each brought back in place of
/// clearing the window and drawing what it holds while nothing it depends on changes:
/// - the whole scenery (the room, the lights and their markers, the start prompt, the
///   stand and the board) with the panel's still lines, which holds while
///   the view holds still;
/// - the room alone (with the lights' markers and the start prompt) and the panel's
///   still lines beside it, which holds while only the table moves: its turn and the
///   follow camera's translation come after the room in the frame's transforms, so they
///   change neither its colour nor its depth.
class SceneryCache {
public:
    /// What Restore brought back.
    enum class Kept { Nothing, Room, Scenery };

    /// The copies' OpenGL objects; the context is current.
    void SetUp();
    /// Notes what this frame's scenery depends on and brings back the fullest picture
    /// held that is still right. With Room the frame draws the table's parts over the
    /// room and the panel's still lines; with Nothing it clears the window and draws
    /// all of it.
    Kept Restore(const FrameDescription& frame, int width, int height);
    /// Whether this frame keeps the picture of the scenery it draws, being the second
    /// frame of the same scenery: nothing else may be drawn before Drawn.
    bool KeepsScenery() const { return m_scenery.Settled(); }
    /// Whether this frame keeps the picture of the room it draws anew, being the
    /// second frame of the same room with the table moved since the last: it must then
    /// draw the room and the panel's still lines before anything of the table. While
    /// the table stands still the whole scenery is kept instead, so the frame that
    /// settles a new view makes one copy, not two, and can draw the table first; the
    /// room alone is kept once the table moves over it.
    bool KeepsRoom() const { return m_room.Settled() && !m_scenery.steady; }
    /// After the room was drawn anew: keeps its picture when KeepsRoom said so, and
    /// drops any older one.
    void RoomDrawn(int width, int height);
    /// After the scenery was drawn (over a room drawn or brought back): keeps its
    /// picture if it is the second frame of the same scenery, and drops any older one.
    void Drawn(int width, int height);

private:
    /// Everything the picture kept with the room depends on: the frame's room and the
    /// panel's still lines, whole, and the window's size. Compared byte for byte, as
    /// the frame's description fills those parts (padding cleared).
    struct RoomKey {
        FrameDescription::Room room;
        FrameDescription::StillLines still;
        /// The window's size, pixels.
        int width;
        int height;
    };
    /// Everything the whole scenery's picture depends on.
    struct Key {
        RoomKey room;
        FrameDescription::Table table;
    };
    static void KeyOf(const FrameDescription& frame, int width, int height, Key& key);

    /// One level: its copy, whether this frame's key at that level is the previous
    /// frame's, and whether the copy holds the picture of that key.
    struct Level {
        ViewCopy copy;
        bool steady = false;
        bool held = false;
        /// The copy had its storage at this frame's size before this frame.
        bool stored = false;
        /// Each light's marker is lit by the lights placed before it in this frame and
        /// by the rest where the previous frame placed them, so a picture settles only
        /// in the second frame of the same key: `keep` is true at most from then on.
        void Drawn(bool keep, int width, int height) { held = keep && copy.Save(width, height); }
        /// Whether this frame's picture at this level may be kept: the second frame of
        /// the same key, with a copy to keep it in that has its storage already (the
        /// first time at a size, the storage is made in that frame, and the third keeps).
        bool Settled() const { return steady && stored && copy.Available(); }
        bool Restore(int width, int height) { return steady && held && copy.Restore(width, height); }
    };

    /// The last frame's key, kept byte for byte; none before the first frame.
    Key m_lastKey{};
    bool m_hasLastKey = false;
    Level m_room;
    Level m_scenery;
};
