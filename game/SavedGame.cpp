// SPDX-License-Identifier: GPL-3.0-or-later
// The saved game: "fi.sav" (twelve 32-bit fields), "fw.sav" (five 16-bit
// fields) and "fli.sav" (the score). One slot; saving replaces all three files
// together, and loading takes all three or nothing.
#include "game/SavedGame.h"

#include "common/FolderLock.h"
#include "common/IntentRecord.h"
#include "common/LittleEndian.h"
#include "common/RecordFile.h"
#include "game/Form1.h"

#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

constexpr std::array<SavedGameFile, 3> SavedGameFiles = {{{"fi.sav", 4}, {"fw.sav", 2}, {"fli.sav", 4}}};

namespace {

using SavedGameFieldTable = std::remove_const_t<decltype(SavedGameFields)>;

// Each saved field is as wide as its file's records: 32 bits or 16.
constexpr bool SavedFieldsFitTheirFiles()
{
    size_t count = 0;
    for (const GameStateField& field : GameStateFields) {
        if (field.SavedFile < 0) continue;
        const bool int32 = std::holds_alternative<int32_t GameState::*>(field.Member);
        const bool word = std::holds_alternative<uint16_t GameState::*>(field.Member);
        const size_t size = SavedGameFiles[size_t(field.SavedFile)].RecordSize;
        if (!(int32 && size == 4) && !(word && size == 2)) return false;
        ++count;
    }
    return count == std::tuple_size_v<SavedGameFieldTable>;
}
static_assert(SavedFieldsFitTheirFiles(), "a saved field of another width than its file's records");

SavedGameFieldTable SavedFields()
{
    SavedGameFieldTable fields{};
    size_t n = 0;
    for (const GameStateField& field : GameStateFields)
        if (field.SavedFile >= 0) fields[n++] = {field.Name, field.SavedFile, field.Member};
    return fields;
}

} // namespace

const SavedGameFieldTable SavedGameFields = SavedFields();

uint32_t SavedGameField::Get(const GameState& game) const
{
    if (auto int32 = std::get_if<int32_t GameState::*>(&Member)) return uint32_t(game.**int32);
    return game.*std::get<uint16_t GameState::*>(Member);
}

void SavedGameField::Set(GameState& game, uint32_t bits) const
{
    if (auto int32 = std::get_if<int32_t GameState::*>(&Member))
        game.** int32 = int32_t(bits);
    else
        game.*std::get<uint16_t GameState::*>(Member) = uint16_t(bits);
}

const char* const SavedGameIntent = "save.intent";

namespace {

std::vector<std::string> SavedGameFileNames()
{
    std::vector<std::string> names;
    for (const SavedGameFile& file : SavedGameFiles) names.push_back(file.Name);
    return names;
}

void PutRecord(uint8_t* record, size_t size, uint32_t bits)
{
    if (size == 4)
        PutI32(record, int32_t(bits));
    else
        PutU16(record, uint16_t(bits));
}

uint32_t GetRecord(const uint8_t* record, size_t size)
{
    return size == 4 ? uint32_t(GetI32(record)) : uint32_t(GetU16(record));
}

void CheckIndex(int index, int count)
{
    if (index >= count) throw Exception("List index out of bounds (" + std::to_string(index) + ")");
}

} // namespace

void RecoverSavedGame(bool everything)
{
    // Cistomat may be writing the top list meanwhile: its temporary stays
    // until it is done.
    FolderChangeLock lock(".", "sweep");
    RecoverTogether(SavedGameIntent, SavedGameFileNames());
    std::vector<std::string> targets;
    if (!everything) {
        targets = SavedGameFileNames();
        targets.push_back(SavedGameIntent);
    }
    RemoveStrayTemporaries(".", targets);
}

void TForm1::save()
{
    // Each file is written whole before the next one is begun; none replaces
    // its old file before all three are complete.
    std::optional<RecordWriter> writers[SavedGameFiles.size()];
    for (size_t f = 0; f < SavedGameFiles.size(); ++f) {
        writers[f].emplace(SavedGameFiles[f].Name, SavedGameFiles[f].RecordSize);
        for (const SavedGameField& field : SavedGameFields) {
            if (field.File != int(f)) continue;
            uint8_t record[4];
            PutRecord(record, SavedGameFiles[f].RecordSize, field.Get(Game));
            writers[f]->Write(record);
        }
        writers[f]->Test();
    }
    static_assert(SavedGameFiles.size() == 3);
    CommitTogether(SavedGameIntent, {&*writers[0], &*writers[1], &*writers[2]});
}

void TForm1::load()
{
    // A save that a crash interrupted is finished or undone first.
    RecoverSavedGame();

    // Everything is read and checked first; the game changes only when all of
    // it is good. Each file's records are all read before its test.
    std::array<uint32_t, SavedGameFields.size()> bits = {};
    for (size_t f = 0; f < SavedGameFiles.size(); ++f) {
        RecordReader file(SavedGameFiles[f].Name, SavedGameFiles[f].RecordSize);
        uint8_t record[4];
        for (size_t i = 0; i < SavedGameFields.size(); ++i)
            if (SavedGameFields[i].File == int(f) && file.Read(record))
                bits[i] = GetRecord(record, SavedGameFiles[f].RecordSize);
        file.Test();
        file.Close();
    }
    GameState loaded = Game;
    for (size_t i = 0; i < SavedGameFields.size(); ++i) SavedGameFields[i].Set(loaded, bits[i]);
    CheckIndex(loaded.GradeIndex, ZnamkaList.Count());
    CheckIndex(loaded.TeacherIndex, ProfesorList.Count());
    CheckIndex(loaded.StudentIndex, LidiList.Count());
    // What the files do not hold starts as in a new game's state (no blast,
    // no rocket in flight); the average follows from the sum and the count
    // (none for a count of zero or less), the student's place from its picture.
    const GameState fresh;
    for (const GameStateField& field : GameStateFields)
        if (field.SavedFile < 0) std::visit([&](auto member) { loaded.*member = fresh.*member; }, field.Member);
    Game = loaded;
    Game.Speed = GameState::MovingSpeed(Game.Speed);
    Game.Average = Game.GradesCaught > 0 ? double(Game.GradeSum) / double(Game.GradesCaught) : 0.0;

    Game.PlayerY = DXDraw1.SurfaceHeight() - LidiList.Items(Game.StudentIndex).Height();
}
