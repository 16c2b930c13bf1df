// SPDX-License-Identifier: GPL-3.0-or-later
// The state of a game in play: every field that the tick reads and changes,
// and the one table of those fields from which a saved game's records and a
// replay's start are made. A suspended game watched over by a replay is kept
// as a copy of this value. A field added here goes into the table too.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <variant>

struct GameState {
    int32_t GradeSum = 0;     // the grades caught, added up (1 to 5 each)
    int32_t GradesCaught = 0; // how many grades were caught
    int32_t GradeY = 0;       // the falling grade's top edge
    int32_t TeacherX = 0;     // the teacher's left edge, and the grade's
    int32_t PlayerX = 0;      // the student's left edge
    int32_t ShotY = 0;        // the rocket's top edge
    int32_t ShotX = 0;        // the rocket's left edge
    int32_t BlastX = 0;       // where the last blast stands
    int32_t BlastY = 0;
    int32_t FivesCaught = 0; // fives caught ("koule")
    int32_t Missed = 0;      // grades that fell past the bottom
    int32_t PlayerMaxX = 0;  // the rightmost place of the student
    uint16_t GradeIndex = 0; // the falling grade: 0 is a one, 4 a five
    uint16_t TeacherIndex = 0;
    uint16_t StudentIndex = 0;
    uint16_t ShotDown = 0; // grades shot down
    uint16_t Speed = 0;    // pixels a tick; also the options screen's and presetr.sav's speed
    int32_t Score = 0;
    int32_t PlayerY = 0;  // the student's top edge
    double Average = 0.0; // GradeSum / GradesCaught
    bool ShotFlying = false;
    int8_t BlastFrame = -1; // the blast's frames still to show after this one; -1 none

    static constexpr int32_t MissesPerGame = 15;
    // The one rule that ends a game: its fifteenth miss.
    bool Over() const { return Missed >= MissesPerGame; }

    // The speed a game moves at: 0, from an edited file, counts as 1, so that
    // every game moves and ends.
    static uint16_t MovingSpeed(uint16_t speed) { return speed == 0 ? 1 : speed; }
};

// One field of GameState: its name, the member, and the saved game's file
// that holds it (an index into SavedGameFiles, game/SavedGame.h; -1 when a
// saved game does not keep it).
using GameStateMember = std::variant<int32_t GameState::*, uint16_t GameState::*, double GameState::*,
                                     bool GameState::*, int8_t GameState::*>;
struct GameStateField {
    const char* Name;
    GameStateMember Member;
    int SavedFile;
};

// In the order of the saved game's records (fi.sav's, fw.sav's, then
// fli.sav's) and of a replay's start, which adds the fields no file keeps.
inline constexpr std::array<GameStateField, 22> GameStateFields = {{
    {"GradeSum", &GameState::GradeSum, 0},
    {"GradesCaught", &GameState::GradesCaught, 0},
    {"GradeY", &GameState::GradeY, 0},
    {"TeacherX", &GameState::TeacherX, 0},
    {"PlayerX", &GameState::PlayerX, 0},
    {"ShotY", &GameState::ShotY, 0},
    {"ShotX", &GameState::ShotX, 0},
    {"BlastX", &GameState::BlastX, 0},
    {"BlastY", &GameState::BlastY, 0},
    {"FivesCaught", &GameState::FivesCaught, 0},
    {"Missed", &GameState::Missed, 0},
    {"PlayerMaxX", &GameState::PlayerMaxX, 0},
    {"GradeIndex", &GameState::GradeIndex, 1},
    {"TeacherIndex", &GameState::TeacherIndex, 1},
    {"StudentIndex", &GameState::StudentIndex, 1},
    {"ShotDown", &GameState::ShotDown, 1},
    {"Speed", &GameState::Speed, 1},
    {"Score", &GameState::Score, 2},
    {"PlayerY", &GameState::PlayerY, -1},
    {"Average", &GameState::Average, -1},
    {"ShotFlying", &GameState::ShotFlying, -1},
    {"BlastFrame", &GameState::BlastFrame, -1},
}};
