// SPDX-License-Identifier: GPL-3.0-or-later
// The saved game: "fi.sav" (twelve 32-bit fields), "fw.sav" (five 16-bit
// fields) and "fli.sav" (the score). One slot; saving replaces all three files
// together, and loading takes all three or nothing.
#include "game/SavedGame.h"

#include "common/FolderLock.h"
#include "common/IntentRecord.h"
#include "common/LittleEndian.h"
#include "common/RecordFile.h"
#include "common/Texts.h"

#include <optional>
#include <string>
#include <vector>

const std::array<SavedGameFile, 3> SavedGameFiles = {{{"fi.sav", 4}, {"fw.sav", 2}, {"fli.sav", 4}}};

const std::array<SavedGameField, 18> SavedGameFields = {{
    {"GradeSum", 0, &TForm1::GradeSum, nullptr},
    {"GradesCaught", 0, &TForm1::GradesCaught, nullptr},
    {"GradeY", 0, &TForm1::GradeY, nullptr},
    {"TeacherX", 0, &TForm1::TeacherX, nullptr},
    {"PlayerX", 0, &TForm1::PlayerX, nullptr},
    {"ShotY", 0, &TForm1::ShotY, nullptr},
    {"ShotX", 0, &TForm1::ShotX, nullptr},
    {"BlastX", 0, &TForm1::BlastX, nullptr},
    {"BlastY", 0, &TForm1::BlastY, nullptr},
    {"FivesCaught", 0, &TForm1::FivesCaught, nullptr},
    {"Missed", 0, &TForm1::Missed, nullptr},
    {"PlayerMaxX", 0, &TForm1::PlayerMaxX, nullptr},
    {"GradeIndex", 1, nullptr, &TForm1::GradeIndex},
    {"TeacherIndex", 1, nullptr, &TForm1::TeacherIndex},
    {"StudentIndex", 1, nullptr, &TForm1::StudentIndex},
    {"ShotDown", 1, nullptr, &TForm1::ShotDown},
    {"Speed", 1, nullptr, &TForm1::Speed},
    {"Score", 2, &TForm1::Score, nullptr},
}};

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
            PutRecord(record, SavedGameFiles[f].RecordSize, field.Get(*this));
            writers[f]->Write(record);
        }
        writers[f]->Test();
    }
    static_assert(SavedGameFiles.size() == 3);
    CommitTogether(SavedGameIntent, {&*writers[0], &*writers[1], &*writers[2]});

    TCanvas& canvas = DXDraw1.Canvas();
    canvas.Brush.Style = bsClear;
    canvas.Font.Color = clBlack;
    canvas.Font.Size = 12;
    canvas.TextOut(40, 400, _("Hra uložena"));
    canvas.Release();
    DXDraw1.Flip();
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
    auto word = [&](uint16_t TForm1::*member) {
        for (size_t i = 0; i < SavedGameFields.size(); ++i)
            if (SavedGameFields[i].Word == member) return int(bits[i]);
        return 0;
    };
    CheckIndex(word(&TForm1::GradeIndex), ZnamkaList.Count());
    CheckIndex(word(&TForm1::TeacherIndex), ProfesorList.Count());
    CheckIndex(word(&TForm1::StudentIndex), LidiList.Count());

    for (size_t i = 0; i < SavedGameFields.size(); ++i) SavedGameFields[i].Set(*this, bits[i]);
    Speed = MovingSpeed(Speed);

    // What the files do not hold: the average follows from the sum and the
    // count (none for a count of zero or less), and a loaded game starts with
    // no blast and no rocket in flight.
    Average = GradesCaught > 0 ? double(GradeSum) / double(GradesCaught) : 0.0;
    BlastFrame = -1;
    ShotFlying = false;

    PlayerY = DXDraw1.SurfaceHeight() - LidiList.Items(StudentIndex).Height();
    StartRecording(ReplayLoadedGame);
    SpustHru();
}
