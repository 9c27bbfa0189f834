#pragma once

#include <cstring>

/// The start menu's items, top to bottom: the game keeps which is selected, the
/// renderer draws them in this order, and a demo's `menu pick <item>` names one by its word.
enum class MenuItem : unsigned char { Players, Computer, Rules, Volume, Start };
constexpr int MenuItemCount = 5;

/// What one input does to the menu: a key's (arrows, Enter) or a click's on an item
/// (Pick, with the item). A demo writes them as `menu up`, ..., `menu pick <item>`.
enum class MenuCommand : unsigned char { Up, Down, Left, Right, Enter, Pick };
constexpr int MenuCommandCount = 6;

/// The words of a demo line and the trace, by MenuItem and by MenuCommand.
inline constexpr const char* MenuItemWords[MenuItemCount] = {"players", "computer", "rules", "volume",
                                                             "start"};
inline constexpr const char* MenuCommandWords[MenuCommandCount] = {"up",    "down",  "left",
                                                                   "right", "enter", "pick"};

inline const char* MenuItemName(MenuItem item) {
    return MenuItemWords[static_cast<int>(item)];
}

inline const char* MenuCommandName(MenuCommand command) {
    return MenuCommandWords[static_cast<int>(command)];
}

/// The index of `word` among `words`, -1 for none.
template <int Count> int MenuWordIndex(const char* const (&words)[Count], const char* word) {
    for (int i = 0; i < Count; ++i)
        if (std::strcmp(words[i], word) == 0)
            return i;
    return -1;
}
