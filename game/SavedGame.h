// SPDX-License-Identifier: GPL-3.0-or-later
// The saved game's fields, in one table that saving, loading and the tests walk.
#pragma once

#include "game/Form1.h"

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

// One field: a record of its file, in file order. Either Int (a 32-bit field)
// or Word (a 16-bit one) is set.
struct SavedGameField {
    const char* Name;
    int File; // index into SavedGameFiles
    int32_t TForm1::*Int;
    uint16_t TForm1::*Word;

    // The field's value as its record's bits, and back.
    uint32_t Get(const TForm1& form) const { return Int ? uint32_t(form.*Int) : uint32_t(form.*Word); }
    void Set(TForm1& form, uint32_t bits) const
    {
        if (Int)
            form.*Int = int32_t(bits);
        else
            form.*Word = uint16_t(bits);
    }
};
extern const std::array<SavedGameField, 18> SavedGameFields;

// The intent record that makes the three files change together.
extern const char* const SavedGameIntent;

// Finishes or undoes a save that a crash interrupted and removes the stray
// temporaries of the saved game's files. At start-up, `everything` also
// removes those of every other record file of the game.
void RecoverSavedGame(bool everything = false);
