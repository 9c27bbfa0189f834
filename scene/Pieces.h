#pragma once

#include <GL/glu.h>

#include "Frame.h"

class SceneGeometry;

/// The shapes the frame is made of: the room and the board from their data, the stand,
/// and the pucks and flippers, each in its own frame. The caller sets the colour, the
/// material and the texture; the round shapes' quadrics are this object's own.
class Pieces {
public:
    /// Makes no OpenGL call (it runs before a context exists); creates the quadrics.
    Pieces();
    ~Pieces();
    Pieces(const Pieces&) = delete;
    Pieces& operator=(const Pieces&) = delete;

    /// Whether the frame is drawn as lines; set at the start of each frame.
    void SetWireframe(bool wireframe) { m_wireframe = wireframe; }

    void DrawRoom(const SceneGeometry& scene);
    /// Two cones under the board.
    void DrawStand();
    void DrawBoard(const SceneGeometry& scene);
    /// A puck where the tick saw it.
    void DrawPuck(const FrameDescription::PuckPose& puck);
    /// A flipper at its pivot, turned by its stroke and its fixed turn.
    void DrawFlipper(const FrameDescription::FlipperPose& flipper);

private:
    /// Stacks of a straight cylinder or loops of a flat disk of a puck or a flipper:
    /// `lines` in wireframe, one otherwise.
    int Bands(int lines) const;

    GLUquadric* m_puckQuadric = nullptr;
    GLUquadric* m_flipperQuadric = nullptr;
    GLUquadric* m_standQuadric = nullptr;
    bool m_wireframe = false;
};
