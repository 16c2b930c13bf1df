// The saved game: "fi.sav" (twelve 32-bit fields), "fw.sav" (five 16-bit
// fields) and "fli.sav" (the score). One slot; saving replaces all three files
// together, and loading takes all three or nothing.
#include "common/LittleEndian.h"
#include "common/RecordFile.h"
#include "game/Form1.h"

#include <string>

namespace {

const char* const IntsFile = "fi.sav";
const char* const WordsFile = "fw.sav";
const char* const ScoreFile = "fli.sav";

// Reads `count` records of a saved-game file into `values`, all before the test.
template <class T, T (*Get)(const uint8_t*)>
void ReadRecords(const char* path, T* values, int count)
{
    RecordReader file(path, sizeof(T));
    uint8_t record[sizeof(T)];
    for (int i = 0; i < count; ++i)
        if (file.Read(record)) values[i] = Get(record);
    file.Test();
    file.Close();
}

void CheckIndex(int index, int count)
{
    if (index >= count) throw Exception("List index out of bounds (" + std::to_string(index) + ")");
}

} // namespace

void TForm1::save()
{
    const int32_t ints[12] = {GradeSum, GradesCaught, GradeY, TeacherX,    PlayerX, ShotY,
                              ShotX,    BlastX,       BlastY, FivesCaught, Missed,  PlayerMaxX};
    const uint16_t words[5] = {GradeIndex, TeacherIndex, StudentIndex, ShotDown, Speed};
    uint8_t record[4];

    RecordWriter fi(IntsFile, 4);
    for (int32_t value : ints) {
        PutI32(record, value);
        fi.Write(record);
    }
    fi.Test();

    RecordWriter fw(WordsFile, 2);
    for (uint16_t value : words) {
        PutU16(record, value);
        fw.Write(record);
    }
    fw.Test();

    RecordWriter fli(ScoreFile, 4);
    PutI32(record, Score);
    fli.Write(record);
    fli.Test();

    CommitTogether({&fi, &fw, &fli});

    TCanvas& canvas = DXDraw1.Canvas();
    canvas.Brush.Style = bsClear;
    canvas.Font.Color = clBlack;
    canvas.Font.Size = 12;
    canvas.TextOut(40, 400, "Hra uložena");
    canvas.Release();
    DXDraw1.Flip();
}

void TForm1::load()
{
    // Everything is read and checked first; the game changes only when all of it is good.
    int32_t ints[12] = {};
    uint16_t words[5] = {};
    int32_t score = 0;
    ReadRecords<int32_t, GetI32>(IntsFile, ints, 12);
    ReadRecords<uint16_t, GetU16>(WordsFile, words, 5);
    ReadRecords<int32_t, GetI32>(ScoreFile, &score, 1);
    CheckIndex(words[0], ZnamkaList.Count());
    CheckIndex(words[1], ProfesorList.Count());
    CheckIndex(words[2], LidiList.Count());

    GradeSum = ints[0];
    GradesCaught = ints[1];
    GradeY = ints[2];
    TeacherX = ints[3];
    PlayerX = ints[4];
    ShotY = ints[5];
    ShotX = ints[6];
    BlastX = ints[7];
    BlastY = ints[8];
    FivesCaught = ints[9];
    Missed = ints[10];
    PlayerMaxX = ints[11];
    GradeIndex = words[0];
    TeacherIndex = words[1];
    StudentIndex = words[2];
    ShotDown = words[3];
    Speed = words[4];
    Score = score;

    // What the files do not hold: the average follows from the sum and the
    // count, and a loaded game starts with no blast and no rocket in flight.
    Average = GradesCaught != 0 ? double(GradeSum) / double(GradesCaught) : 0.0;
    BlastFrame = -1;
    ShotFlying = false;

    PlayerY = DXDraw1.SurfaceHeight() - LidiList.Items(StudentIndex).Height();
    SpustHru();
}
