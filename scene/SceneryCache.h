#pragma once

#include <optional>

#include "Game.h"
#include "StatusPanel.h"
#include "ViewCopy.h"

/// The picture of the scenery (the room, the lights and their markers, the labels, the
/// start prompt, the stand and the board) and of the panel's still lines, kept while
/// nothing it depends on changes: bringing back a saved copy of the window's colour and
/// depth then stands in for clearing the window and drawing them anew.
class SceneryCache {
public:
    /// The copy's OpenGL objects; the context is current.
    void SetUp();
    /// Notes what this frame's scenery depends on and, when that is what the previous
    /// frame's depended on and its picture is held, brings the picture back into the
    /// window: true then. Otherwise the frame must clear the window and draw the scenery.
    bool Restore(const Game& game, int width, int height);
    /// After the scenery was drawn anew: keeps its picture if it is the second frame of
    /// the same scenery, and drops any older one.
    void Drawn(int width, int height);

private:
    /// Everything the scenery's picture depends on.
    struct Key {
        float viewY = 0.0f;
        float viewZ = 0.0f;
        float yaw = 0.0f;
        float pitch = 0.0f;
        bool lightsOn[LightCount] = {};
        bool wireframe = false;
        bool blendTextures = false;
        bool gameStarted = false;
        bool introShown = false;
        float introY = 0.0f;
        float introZ = 0.0f;
        bool followed = false;
        float followX = 0.0f;
        float followZ = 0.0f;
        /// The board's labels name the two players.
        bool twoPlayers = false;
        /// The window's size, pixels.
        int width = 0;
        int height = 0;
        /// What the panel's still lines say.
        char stillLines[StatusPanel::StillLinesSize] = {};
        bool operator==(const Key& other) const;
    };
    static Key KeyOf(const Game& game, int width, int height);

    ViewCopy m_copy;
    /// The previous frame's key, whether this frame's is the same, and whether m_copy
    /// holds the picture of that key.
    std::optional<Key> m_lastKey;
    bool m_steady = false;
    bool m_held = false;
};
