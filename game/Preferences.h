// SPDX-License-Identifier: GPL-3.0-or-later
// The settings of the game's own settings page, kept in "brelovka.ini" in the
// data folder: the volume of the sounds and the keys of the game's actions.
// The file is text, one "name = value" a line; lines the game does not know
// (comments, names of a later version) are kept as they are when it is
// written again. A damaged value costs only its own setting, which takes its
// default and is named in the report.
#pragma once

#include "platform/Keyboard.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* PreferencesFile = "brelovka.ini";

// The game's own keys, each bound to one or two keys.
enum GameAction : int { ActionLeft, ActionRight, ActionFire, ActionPause, GameActions };

struct KeyBindings {
    // Each action's keys by virtual-key number; 0 where the second is unused.
    std::array<std::array<uint16_t, 2>, GameActions> Keys{{{VK_LEFT, 0}, {VK_RIGHT, 0}, {VK_UP, 0}, {uint16_t('P'), 0}}};
    // The action a key is bound to, or -1.
    int ActionOf(uint16_t vk) const;
    bool operator==(const KeyBindings& other) const { return Keys == other.Keys; }
};

struct Preferences {
    static constexpr int DefaultVolume = 10;
    int Volume = DefaultVolume;
    KeyBindings Keys;
    // The file's lines as read, without their line ends, for writing back.
    std::vector<std::string> Lines;
};

// The longest file read; a longer one is damaged as a whole.
inline constexpr size_t MaxPreferencesSize = 64 * 1024;

// What a file's text gives: the settings, and the names of the damaged ones
// (in the file's order, each once), which keep their defaults.
struct ReadPreferences {
    Preferences Values;
    std::vector<std::string> Damaged;
};
ReadPreferences ParsePreferences(const std::string& text);
// The file's text for `prefs`: its lines with the game's own set to the
// values, the missing ones added at the end.
std::string ComposePreferences(const Preferences& prefs);

// A key's name in the file ("Left", "A", "F5", "Keypad4"), or "" for a key
// that cannot be bound.
std::string KeyFileName(uint16_t vk);
// A key's name on the screen ("←", "A", "F5", "Num 4"), "" for none.
std::string KeyShownName(uint16_t vk);
// Keys that belong to the menus and are never an action's: Esc, Enter, Space.
bool IsMenuKey(uint16_t vk);
// An action's name on the screen, in Czech (for the catalogue).
const char* ActionTitle(int action);
// An action's keys on the screen: "←", or "← / A".
std::string ShownKeys(const KeyBindings& keys, int action);

// The file `path` read: missing, it gives the defaults and no damage; one
// that cannot be read raises its EInOutError.
ReadPreferences ReadPreferencesFile(const std::string& path);
// Writes the file whole or not at all (a temporary file renamed over it);
// raises EInOutError.
void WritePreferencesFile(const std::string& path, const Preferences& prefs);
