// SPDX-License-Identifier: GPL-3.0-or-later
// Where the player is: the screen shown, its menu cursor, the student
// carousel, the result a top list shows after a game, a game suspended or
// paused, and the keys held over into a game.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// Screen codes held in ScreenState::Screen.
enum : int8_t {
    ScreenStartUp = 0,
    ScreenMainMenu = 1,
    ScreenStudentChoice = 2,
    ScreenOptions = 3,
    ScreenTopList = 4,
    ScreenAuthor = 5,
    ScreenSettings = 6, // the volume and the game's keys, from the options screen
    ScreenHelp = 7,     // how to play, from the main menu
    ScreenPlaying = 10,
};

struct ScreenState {
    int8_t Screen = 0;
    int8_t MenuItem = 0;                  // the menu entry under the cursor, from 1
    int32_t CursorY = 0;                  // the cursor bar's top edge
    int8_t Carousel[5] = {0, 0, 0, 0, 0}; // the students on the choice screen, left to right
    bool CanResume = false;               // a game is suspended and Continue goes on with it
    bool Paused = false;                  // stopped by the pause key or a focus loss; a key goes on
    uint8_t HeldOver = 0;       // TickLeft/TickRight/TickUp bits: down when the game (re)started, not yet let go
    bool ShowingResult = false; // the top list is the one that ended a game
    int8_t EnteredRow = 0;      // the row (1 to 5) that game entered, 0 when none
    // The settings page waiting for the keys of this action (-1: for none),
    // how many it has had, and the action's keys before, for Esc.
    int8_t Binding = -1;
    int8_t BindingKeys = 0;
    std::array<uint16_t, 2> BindingBefore{0, 0};
    std::string Notice; // a line of the settings page or the top five, said once
};
