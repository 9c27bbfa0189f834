#pragma once

/// Where the game puts things on and around the table, as a player finds them: stated
/// here once for every test, and never read from the game's own code.

struct TablePoint {
    float x;
    float z;
};

/// The pucks' start positions, in the order the puck keys bring them into play.
inline constexpr TablePoint PuckStarts[4] = {{2.5f, -3.0f}, {2.5f, -0.5f}, {2.5f, 2.0f}, {0.0f, -3.0f}};

/// The flippers' pivots, flipper 1 to 4: the user's two at +x, the computer's at -x.
inline constexpr TablePoint FlipperPivots[4] = {{4.5f, 4.5f}, {-4.5f, 4.5f}, {-4.5f, -4.5f}, {4.5f, -4.5f}};

struct LightPlace {
    const char* name; ///< the colour it shines in
    float x, y, z;
    bool switchable; ///< by its key; the light from above is always on
};

/// The four coloured lights high in the room's corners, each with its key, and the
/// pale blue one straight above the table.
inline constexpr LightPlace LightPlaces[5] = {{"red", -19, 9, 19, true},
                                              {"green", 19, 9, 19, true},
                                              {"blue", 19, 9, -19, true},
                                              {"yellow", -19, 9, -19, true},
                                              {"spot", 0, 19, 0, false}};
