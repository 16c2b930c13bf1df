// SPDX-License-Identifier: GPL-3.0-or-later
// The saved game: its three files, and its fields as the game state's table
// (game/GameState.h) gives them, which saving, loading and the tests walk.
#pragma once

#include "game/GameState.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The three files of a saved game, in the order they are written and read:
// "fi.sav" (32-bit fields), "fw.sav" (16-bit fields), "fli.sav" (the score).
struct SavedGameFile {
    const char* Name;
    size_t RecordSize;
};
extern const std::array<SavedGameFile, 3> SavedGameFiles;

// One field: a record of its file, in file order; a 32-bit or a 16-bit
// member of the game state, as its file's records are.
struct SavedGameField {
    const char* Name;
    int File; // index into SavedGameFiles
    GameStateMember Member;

    // The field's value as its record's bits, and back.
    uint32_t Get(const GameState& game) const;
    void Set(GameState& game, uint32_t bits) const;
};
// The fields of GameStateFields that a saved game keeps, in their order.
extern const std::array<SavedGameField, 18> SavedGameFields;

// The intent record that makes the three files change together.
extern const char* const SavedGameIntent;

// Finishes or undoes a save that a crash interrupted and removes the stray
// temporaries of the saved game's files. At start-up, `everything` also
// removes those of every other record file of the game.
void RecoverSavedGame(bool everything = false);
