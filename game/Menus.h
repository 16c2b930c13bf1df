// SPDX-License-Identifier: GPL-3.0-or-later
// The three menus: the screen each stands on, its entries, where the cursor
// bar sits on the first entry and how far it steps to the next one.
#pragma once

#include "game/Form1.h"

struct Menu {
    int8_t Screen;
    int Entries;
    int FirstY;
    int Step;
};

inline constexpr Menu kMainMenu{ScreenMainMenu, 7, 68, 32};
inline constexpr Menu kStudentChoice{ScreenStudentChoice, 2, 332, 32};
inline constexpr Menu kOptions{ScreenOptions, 4, 145, 36};
inline constexpr Menu kSettingsPage{ScreenSettings, 7, 126, 30};

// The entries by number (MenuItem), per menu.
enum MainMenuEntry : int8_t {
    EntryNewGame = 1,
    EntryLoad = 2,
    EntrySave = 3,
    EntryOptions = 4,
    EntryAuthor = 5,
    EntryContinue = 6,
    EntryQuit = 7,
};
enum StudentChoiceEntry : int8_t {
    EntryPlay = 1,
    EntryBackFromStudents = 2,
};
enum OptionsEntry : int8_t {
    EntrySound = 1,
    EntryFullScreen = 2,
    EntrySpeed = 3,
    EntryBackFromOptions = 4,
};
enum SettingsPageEntry : int8_t {
    EntryVolume = 1,
    EntryFirstAction = 2, // then one entry per action, in their order
    EntryResetKeys = 6,
    EntryBackFromSettings = 7,
};
