#pragma once

#include "Frame.h"

/// How one player looks at the match: the part of the game's state that is theirs
/// alone. No step of the match reads it, so two machines playing one match each keep
/// their own, and it is never sent; everything else in Game is the match they share.
struct LocalView {
    /// The four point lights, red, green, blue and yellow (keys 1, 2, 9, 0).
    bool lightOn[LightCount] = {};
    /// View translations along z and y, world units; keys move them by 0.5.
    float viewZ = 0.0f;
    float viewY = 0.0f;
    /// Table turn about y and scene tilt about x, degrees.
    float yaw = 0.0f;
    float pitch = 0.0f;
    /// The mouse buttons held: their drags turn and tilt the view.
    bool leftButtonDown = false;
    bool rightButtonDown = false;
    bool blendTextures = false;
    /// The full-screen state last asked for; the shell makes the window follow it.
    bool fullscreen = false;
    bool followPuck = false;
    bool wireframe = false;
    /// Intro glide translations; they rise by 0.1 a tick to about -1 and -20.
    float introY = 0.0f;
    float introZ = 0.0f;
    /// The last pointer position passed to OnMouseMove, in window pixels (y from the
    /// bottom edge); 0 at the start. Both buttons' drags turn the view by the difference.
    int lastMouseX = 0;
    int lastMouseY = 0;
};
