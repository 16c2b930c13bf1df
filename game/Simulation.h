// SPDX-License-Identifier: GPL-3.0-or-later
// The game itself, without a window: a new teacher and grade, a new game, and
// one tick of the game state with the keys of that tick. What a tick needs of
// the world comes as plain values (the playfield's size, the pictures' sizes)
// and its sounds go to a sink; it draws nothing and opens nothing. The window
// (game/Playfield.cpp), --verify, the replays, the fuzz targets and the soak
// all play through it.
#pragma once

#include "assets/Catalogue.h"
#include "game/GameState.h"

#include <array>
#include <cstdint>

// The keys a tick reads, as bits: the tick's whole input.
enum : uint8_t { TickLeft = 1, TickRight = 2, TickUp = 4 };

struct PictureSize {
    int32_t Width = 0;
    int32_t Height = 0;
};

// What the game's rules read of the world: the playfield and the sizes of the
// student's, the teacher's and the grade's pictures, in list order.
struct GameWorld {
    int32_t FieldWidth = 640;
    int32_t FieldHeight = 480;
    std::array<PictureSize, Catalogue::Students> Students{};
    std::array<PictureSize, Catalogue::Teachers> Teachers{};
    std::array<PictureSize, Catalogue::Grades> Grades{};
};

// The world of the pictures built into the program, on the game's 640 x 480
// playfield: the sizes read from the pictures' own headers.
const GameWorld& BuiltInWorld();

// Where a tick's sounds go: one of a group of GameWave (Catalogue.h), to be
// picked and played at once. A silent game has none.
class TickSounds {
public:
    virtual void Play(Catalogue::Group group) = 0;

protected:
    ~TickSounds() = default;
};

// A new teacher with a new grade at the top of the playfield.
void NewTeacher(GameState& game, const GameWorld& world);
// A new game's counters and the student's place; the speed is the caller's.
void NewGame(GameState& game, const GameWorld& world);
// One tick with these keys: the student, the rocket, the grade, the catch,
// the hit, the miss, the blast's next frame.
void TickGame(GameState& game, uint8_t keys, const GameWorld& world, TickSounds* sounds);
