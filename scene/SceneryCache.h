#pragma once

#include <optional>

#include "Game.h"
#include "StatusPanel.h"
#include "ViewCopy.h"

/// Kept pictures of the scenery, at two levels, each brought back in place of
/// clearing the window and drawing what it holds while nothing it depends on changes:
/// - the whole scenery (the room, the lights and their markers, the start prompt, the
///   labels, the stand and the board) with the panel's still lines, which holds while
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
    Kept Restore(const Game& game, int width, int height);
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
    /// Everything the picture kept with the room depends on.
    struct RoomKey {
        float viewY = 0.0f;
        float viewZ = 0.0f;
        float pitch = 0.0f;
        bool lightsOn[LightCount] = {};
        bool wireframe = false;
        bool blendTextures = false;
        /// The start prompt.
        bool gameStarted = false;
        bool introShown = false;
        float introY = 0.0f;
        float introZ = 0.0f;
        /// The window's size, pixels.
        int width = 0;
        int height = 0;
        /// What the panel's still lines say.
        char stillLines[StatusPanel::StillLinesSize] = {};
        bool operator==(const RoomKey& other) const;
    };
    /// Everything the whole scenery's picture depends on.
    struct Key {
        RoomKey room;
        float yaw = 0.0f;
        bool followed = false;
        float followX = 0.0f;
        float followZ = 0.0f;
        /// The board's labels name the two players.
        bool twoPlayers = false;
        bool operator==(const Key& other) const;
    };
    static Key KeyOf(const Game& game, int width, int height);

    /// One level: its copy, whether this frame's key at that level is the previous
    /// frame's, and whether the copy holds the picture of that key.
    struct Level {
        ViewCopy copy;
        bool steady = false;
        bool held = false;
        /// Each light's marker is lit by the lights placed before it in this frame and
        /// by the rest where the previous frame placed them, so a picture settles only
        /// in the second frame of the same key: `keep` is true at most from then on.
        void Drawn(bool keep, int width, int height) { held = keep && copy.Save(width, height); }
        /// Whether this frame's picture at this level may be kept: the second frame of
        /// the same key, with a copy to keep it in.
        bool Settled() const { return steady && copy.Available(); }
        bool Restore(int width, int height) { return steady && held && copy.Restore(width, height); }
    };

    std::optional<Key> m_lastKey;
    Level m_room;
    Level m_scenery;
};
