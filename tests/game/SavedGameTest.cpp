// SPDX-License-Identifier: GPL-3.0-or-later
// The saved game: fi.sav (twelve 32-bit fields), fw.sav (five 16-bit fields)
// and fli.sav (the score), written together and loaded all or nothing.
#include "GameFixture.h"

#include "common/IntentRecord.h"
#include "common/Random.h"
#include "game/SavedGame.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include <sys/resource.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>

namespace {

// The eighteen fields that a saved game holds, in the order of the table
// (fi.sav, fw.sav, fli.sav), as their records' bits.
using Stored = std::array<uint32_t, 18>;

// Sets the stored fields through the SavedGameFields table, so s[i] lands in the field at position
// i of that table. State outside the table, such as PlayerY, Average, BlastFrame and ShotFlying,
// keeps what it had; callers that need it set do so themselves.
void Put(TForm1& f, const Stored& s)
{
    for (size_t i = 0; i < SavedGameFields.size(); ++i) SavedGameFields[i].Set(f.Game, s[i]);
}

// A game: 21 points from 8 grades, student 19, teacher 9, grade 5, speed 7.
const Stored GameA = {21, 8,   250, 515, 120, uint32_t(-2), 157, uint32_t(-300), 0x1234, 1,
                      14, 566, 4,   9,   19,  0x0102,       7,   uint32_t(-150)};
// Another one, different in every stored field.
const Stored GameB = {40, 10, 99, 33, 500, 300, 510, 60, 70, 6, 3, 566 - 1, 1, 2, 3, 4, 5, 12345};

// Every field of the game state, by name, for "nothing changed".
std::map<std::string, std::string> State(TForm1& f)
{
    // Values are kept as text so that two snapshots compare with one map equality and a failure
    // prints the names that differ. Besides the game's fields it takes in cursor, screen, menu
    // entry and timer, so a snapshot must be taken after the key presses that move those.
    std::map<std::string, std::string> state;
    for (const auto& [name, value] : GameFields(f.Game)) state[name] = value;
    state["CursorY"] = std::to_string(f.View.CursorY);
    state["SoundOn"] = std::to_string(f.Settings.SoundOn.Byte);
    state["FullScreenOn"] = std::to_string(f.Settings.FullScreenOn.Byte);
    state["CanResume"] = std::to_string(f.View.CanResume);
    state["Screen"] = std::to_string(f.View.Screen);
    state["MenuItem"] = std::to_string(f.View.MenuItem);
    for (int n = 0; n < 5; ++n) state["Carousel " + std::to_string(n + 1)] = std::to_string(f.View.Carousel[n]);
    state["Timer enabled"] = std::to_string(f.Timer.Enabled());
    return state;
}

class SavedGameTest : public GameTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before Create(). An error box raised while the form is
        // created ends the test here, so later checks on `errors` start from an empty list.
        GameTest::SetUp();
        Create();
        ASSERT_TRUE(errors.empty());
    }

    // The saved game `saved` (GameA unless told) on disk, and GameB suspended
    // in memory with a blast going, a rocket flying and an average of its own.
    void SavedAThenPlayingB(const Stored& saved = GameA)
    {
        // The order matters: `saved` has to reach the disk before GameB replaces it in memory.
        // After that, files and memory differ, and a test can tell which of the two a field came
        // from.
        Put(*form, saved);
        ASSERT_EQ(ErrorOf([&] { form->save(); }), "no exception");
        Put(*form, GameB);
        form->Game.PlayerY = 123;
        // GameB's own numbers would give 40 / 10 = 4.0, so 4.5 can be recognised as the value left
        // in memory and not one computed again.
        form->Game.Average = 4.5;
        form->Game.BlastFrame = 3;
        form->Game.ShotFlying = true;
        form->View.CanResume = true;
    }

    std::map<std::string, Bytes> SavedFiles()
    {
        return {{"fi.sav", ReadBytes("fi.sav")}, {"fw.sav", ReadBytes("fw.sav")}, {"fli.sav", ReadBytes("fli.sav")}};
    }

    // The whole folder after a completed save, compared entry by entry and in this order. A
    // temporary file or a commit record left behind makes the comparison fail.
    const std::vector<std::string> SavedFolder = {"brelovka.lock", "fi.sav",      "fli.sav",    "fw.sav",
                                                  "presetb.sav",   "presetr.sav", "toplist.sav"};
};

TEST_F(SavedGameTest, FilesHoldTheFieldsLittleEndianInTheirOrder)
{
    // GameA has negative and multi-byte values, so sign and byte order both show: -300 is
    // 0xFFFFFED4 and must be stored as D4 FE FF FF, and 515 is 0x0203, stored as 03 02 00 00.
    Put(*form, GameA);
    ASSERT_EQ(ErrorOf([&] { form->save(); }), "no exception");
    EXPECT_EQ(ReadBytes("fi.sav"), (Bytes{0x15, 0,    0,    0,    // GradeSum 21
                                          0x08, 0,    0,    0,    // GradesCaught 8
                                          0xFA, 0,    0,    0,    // GradeY 250
                                          0x03, 0x02, 0,    0,    // TeacherX 515
                                          0x78, 0,    0,    0,    // PlayerX 120
                                          0xFE, 0xFF, 0xFF, 0xFF, // ShotY -2
                                          0x9D, 0,    0,    0,    // ShotX 157
                                          0xD4, 0xFE, 0xFF, 0xFF, // BlastX -300
                                          0x34, 0x12, 0,    0,    // BlastY 0x1234
                                          0x01, 0,    0,    0,    // FivesCaught 1
                                          0x0E, 0,    0,    0,    // Missed 14
                                          0x36, 0x02, 0,    0})); // PlayerMaxX 566
    // Two bytes a field: GradeIndex 4, TeacherIndex 9, StudentIndex 19, ShotDown 0x0102, Speed 7.
    // The indexes count from zero, so grade 5 is stored as 4.
    EXPECT_EQ(ReadBytes("fw.sav"), (Bytes{0x04, 0, 0x09, 0, 0x13, 0, 0x02, 0x01, 0x07, 0}));
    EXPECT_EQ(ReadBytes("fli.sav"), (Bytes{0x6A, 0xFF, 0xFF, 0xFF})); // Score -150
    EXPECT_EQ(FolderEntries(), SavedFolder);
}

// The layout pinned by committed bytes (tests/game/fixtures/savedgame), made
// by hand from a state whose every byte tells its field and place: the field
// of record r of fi.sav holds the bytes 10+r 20+r 30+r 40+r (hex), those of
// fw.sav are the indexes 4, 9, 19 and then 53 63, 54 64, fli.sav 71 72 73 74.
struct FieldAt {
    // The key that joins a row to LayoutValue() and FieldsByName(); the spelling must match in all
    // three places.
    const char* name;
    const char* file;
    // In bytes from the start of the file, so it grows by 4 in fi.sav and by 2 in fw.sav.
    size_t offset;
    // The field's bits; a 16-bit field is widened with zeros.
    uint32_t value;
};
// Missed, for example, is record 10 of fi.sav: offset 40, bytes 1A 2A 3A 4A, read little-endian as
// 0x4A3A2A1A. The three indexes can't carry such a pattern, because load refuses a grade of 5, a
// teacher of 10 or a student of 20.
const FieldAt Layout[] = {
    {"GradeSum", "fi.sav", 0, 0x40302010}, {"GradesCaught", "fi.sav", 4, 0x41312111},
    {"GradeY", "fi.sav", 8, 0x42322212},   {"TeacherX", "fi.sav", 12, 0x43332313},
    {"PlayerX", "fi.sav", 16, 0x44342414}, {"ShotY", "fi.sav", 20, 0x45352515},
    {"ShotX", "fi.sav", 24, 0x46362616},   {"BlastX", "fi.sav", 28, 0x47372717},
    {"BlastY", "fi.sav", 32, 0x48382818},  {"FivesCaught", "fi.sav", 36, 0x49392919},
    {"Missed", "fi.sav", 40, 0x4A3A2A1A},  {"PlayerMaxX", "fi.sav", 44, 0x4B3B2B1B},
    {"GradeIndex", "fw.sav", 0, 4},        {"TeacherIndex", "fw.sav", 2, 9},
    {"StudentIndex", "fw.sav", 4, 19},     {"ShotDown", "fw.sav", 6, 0x6353},
    {"Speed", "fw.sav", 8, 0x6454},        {"Score", "fli.sav", 0, 0x74737271},
};

uint32_t LayoutValue(const std::string& name)
{
    for (const FieldAt& f : Layout)
        if (name == f.name) return f.value;
    // An unknown name marks the test as failed but lets it run on, with 0 as the value.
    ADD_FAILURE() << "no field " << name;
    return 0;
}

// The stored fields of the form, each by its name.
std::map<std::string, uint32_t> FieldsByName(const TForm1& f)
{
    // Reads the members directly and not through SavedGameFields, so a wrong entry in that table
    // can't hide by being used for both writing and checking.
    return {{"GradeSum", uint32_t(f.Game.GradeSum)},
            {"GradesCaught", uint32_t(f.Game.GradesCaught)},
            {"GradeY", uint32_t(f.Game.GradeY)},
            {"TeacherX", uint32_t(f.Game.TeacherX)},
            {"PlayerX", uint32_t(f.Game.PlayerX)},
            {"ShotY", uint32_t(f.Game.ShotY)},
            {"ShotX", uint32_t(f.Game.ShotX)},
            {"BlastX", uint32_t(f.Game.BlastX)},
            {"BlastY", uint32_t(f.Game.BlastY)},
            {"FivesCaught", uint32_t(f.Game.FivesCaught)},
            {"Missed", uint32_t(f.Game.Missed)},
            {"PlayerMaxX", uint32_t(f.Game.PlayerMaxX)},
            {"GradeIndex", f.Game.GradeIndex},
            {"TeacherIndex", f.Game.TeacherIndex},
            {"StudentIndex", f.Game.StudentIndex},
            {"ShotDown", f.Game.ShotDown},
            {"Speed", f.Game.Speed},
            {"Score", uint32_t(f.Game.Score)}};
}

Bytes Fixture(const std::string& file) { return ReadBytes(BRELOVKA_FIXTURES_DIR "/savedgame/" + file); }

// Three independent checks: the table above against the fixture files, save() against the fixture
// files, and load() from them. Saving and loading are each held to fixed bytes, because a mistake
// made alike in both would still survive a round trip.
TEST_F(SavedGameTest, LayoutOfEveryFieldIsPinnedByCommittedBytes)
{
    // Each row against the committed bytes alone.
    for (const FieldAt& f : Layout) {
        SCOPED_TRACE(f.name);
        const Bytes file = Fixture(f.file);
        const size_t width = std::string(f.file) == "fw.sav" ? 2 : 4;
        // Must stop the test and not just report, since the loop below indexes the bytes up to
        // offset + width.
        ASSERT_LE(f.offset + width, file.size());
        uint32_t value = 0;
        // Builds the value from its lowest byte up: ShotDown's 53 63 becomes 0x53 | 0x63 << 8 =
        // 0x6353.
        for (size_t i = 0; i < width; ++i) value |= uint32_t(file[f.offset + i]) << (8 * i);
        EXPECT_EQ(value, f.value);
    }

    // Saving: the state set field by field, by name.
    form->Game.GradeSum = int32_t(LayoutValue("GradeSum"));
    form->Game.GradesCaught = int32_t(LayoutValue("GradesCaught"));
    form->Game.GradeY = int32_t(LayoutValue("GradeY"));
    form->Game.TeacherX = int32_t(LayoutValue("TeacherX"));
    form->Game.PlayerX = int32_t(LayoutValue("PlayerX"));
    form->Game.ShotY = int32_t(LayoutValue("ShotY"));
    form->Game.ShotX = int32_t(LayoutValue("ShotX"));
    form->Game.BlastX = int32_t(LayoutValue("BlastX"));
    form->Game.BlastY = int32_t(LayoutValue("BlastY"));
    form->Game.FivesCaught = int32_t(LayoutValue("FivesCaught"));
    form->Game.Missed = int32_t(LayoutValue("Missed"));
    form->Game.PlayerMaxX = int32_t(LayoutValue("PlayerMaxX"));
    form->Game.GradeIndex = uint16_t(LayoutValue("GradeIndex"));
    form->Game.TeacherIndex = uint16_t(LayoutValue("TeacherIndex"));
    form->Game.StudentIndex = uint16_t(LayoutValue("StudentIndex"));
    form->Game.ShotDown = uint16_t(LayoutValue("ShotDown"));
    form->Game.Speed = uint16_t(LayoutValue("Speed"));
    form->Game.Score = int32_t(LayoutValue("Score"));
    ASSERT_EQ(ErrorOf([&] { form->save(); }), "no exception");
    for (const char* file : {"fi.sav", "fw.sav", "fli.sav"}) EXPECT_EQ(ReadBytes(file), Fixture(file)) << file;

    // Loading the committed bytes gives each field its value back.
    Put(*form, GameB);
    // The form was just filled with GameB, so the values checked below can only come from these
    // files.
    for (const char* file : {"fi.sav", "fw.sav", "fli.sav"}) WriteBytes(file, Fixture(file));
    ASSERT_EQ(ErrorOf([&] { form->load(); }), "no exception");
    const auto loaded = FieldsByName(*form);
    // Equal sizes make sure that no stored field lacks a row in the table; at() throws if a row
    // names a field that the map lacks.
    EXPECT_EQ(loaded.size(), std::size(Layout));
    for (const FieldAt& f : Layout) EXPECT_EQ(loaded.at(f.name), f.value) << f.name;
}

TEST_F(SavedGameTest, LoadGivesBackEveryStoredFieldAndResumes)
{
    // Average is not stored but worked out on loading: 21 / 8 = 2.625. With a count of zero or
    // below it has to be 0.0, which rules out a division by zero and a meaningless negative count.
    // The last count is the smallest int32_t, written as a subtraction because 2147483648 does not
    // fit an int.
    struct Case {
        int32_t gradeSum;
        int32_t gradesCaught;
        double average;
    } cases[] = {{21, 8, 2.625}, {7, 3, 7.0 / 3}, {0, 0, 0.0}, {5, -1, 0.0}, {-7, -2147483647 - 1, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.gradeSum) + " from " + std::to_string(c.gradesCaught) + " grades");
        Stored saved = GameA;
        // Positions 0 and 1 of the table are GradeSum and GradesCaught.
        saved[0] = uint32_t(c.gradeSum);
        saved[1] = uint32_t(c.gradesCaught);
        SavedAThenPlayingB(saved);
        form->View.Screen = 1;
        form->View.MenuItem = 1;
        form->View.CursorY = 68;
        // Stopped beforehand, so that the running timer checked at the end is the work of the
        // load.
        form->Timer.SetEnabled(false);
        errors.clear();
        Keys({VK_DOWN, VK_RETURN}); // the main menu's second entry, load, as the player does
        // The streamed part is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(errors.empty()) << errors.front();
        std::map<std::string, std::string> state = State(*form);
        for (size_t i = 0; i < SavedGameFields.size(); ++i)
            EXPECT_EQ(SavedGameFields[i].Get(form->Game), saved[i]) << SavedGameFields[i].Name;
        // PlayerY isn't in the files either: it follows from the surface height and the height of
        // picture 19, which is GameA's student. The 123 set before the load must be gone.
        EXPECT_EQ(form->Game.PlayerY, form->DXDraw1.SurfaceHeight() - form->LidiList.Items(19).Height());
        EXPECT_EQ(form->Game.Average, c.average);
        // The blast at frame 3 and the flying rocket belonged to the game in memory and must not
        // carry over into the loaded one.
        EXPECT_EQ(form->Game.BlastFrame, -1);
        EXPECT_FALSE(form->Game.ShotFlying);
        EXPECT_EQ(form->View.Screen, 10);
        EXPECT_TRUE(form->Timer.Enabled());
        EXPECT_FALSE(form->View.CanResume);
    }
}

TEST_F(SavedGameTest, SavingFromTheMenuConfirmsInBlackOverTheMenu)
{
    StartGame();
    Key(VK_ESCAPE);
    ASSERT_TRUE(form->View.CanResume);
    // Put in after the game is suspended, so the score on disk can be checked against GameA's
    // -150.
    Put(*form, GameA);
    Keys({VK_DOWN, VK_DOWN, VK_RETURN});
    ASSERT_TRUE(errors.empty()) << errors.front();
    // Taken before scr1() below paints the menu again, as that would replace the picture under
    // test.
    const std::vector<uint16_t> saved = Grab();
    EXPECT_EQ(ReadBytes("fli.sav"), (Bytes{0x6A, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(form->View.Screen, 1);
    EXPECT_TRUE(form->View.CanResume) << "the saved game can still be continued";

    // The same menu with the words written over it, and without them.
    form->scr1();
    // The expected picture is built here in two stages, the bare menu and then the menu with the
    // text, using the same font colour, size and position that the confirmation must have.
    const std::vector<uint16_t> menu = Grab();
    TCanvas& canvas = form->DXDraw1.Canvas();
    canvas.Brush.Style = bsClear;
    canvas.Font.Color = clBlack;
    canvas.Font.Size = 12;
    canvas.TextOut(40, 400, "Hra uložena");
    canvas.Release();
    const std::vector<uint16_t> confirmed = Grab();
    // If the text left no trace on the picture, the comparison below would also pass for a save
    // that confirms nothing.
    ASSERT_NE(confirmed, menu) << "black words must show on the menu";
    EXPECT_TRUE(saved == confirmed) << "not the menu with \"Hra uložena\" at (40, 400)";
}

// The saved game's own code writes the files and paints nothing: the
// confirmation is the menu's, after its key.
TEST_F(SavedGameTest, SavingByItselfPaintsNothing)
{
    StartGame();
    Key(VK_ESCAPE);
    Put(*form, GameA);
    // GameA is already in place when this picture is taken, so save() is the only thing between
    // the two pictures.
    const std::vector<uint16_t> menu = Grab();
    ASSERT_EQ(ErrorOf([&] { form->save(); }), "no exception");
    EXPECT_EQ(ReadBytes("fli.sav"), (Bytes{0x6A, 0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(Grab() == menu) << "save() painted";
}

TEST_F(SavedGameTest, FailedLoadChangesNothingAndDoesNotResume)
{
    // Both helpers return a closure that runs later, after the case has written its own save. They
    // capture by copy because their parameters are gone by then.
    auto cut = [](const char* file, size_t size) {
        return [=] {
            Bytes b = ReadBytes(file);
            b.resize(size);
            WriteBytes(file, b);
        };
    };
    // Overwrites one 16-bit record of fw.sav, low byte first: student 20 becomes 14 00 at offset
    // 4. The file keeps its length, so only the value can be the reason for a refusal.
    auto word = [](size_t record, uint16_t value) {
        return [=] {
            Bytes b = ReadBytes("fw.sav");
            b[2 * record] = uint8_t(value);
            b[2 * record + 1] = uint8_t(value >> 8);
            WriteBytes("fw.sav", b);
        };
    };
    auto removeAll = [] {
        for (const char* f : {"fi.sav", "fw.sav", "fli.sav"}) std::remove(f);
    };
    // A full fi.sav is 12 * 4 = 48 bytes: 44 loses the last record whole, 46 cuts it in half.
    // Likewise 8 of fw.sav's 10 bytes lack Speed. Values 5, 10 and 20 are each the first one past
    // the end, and 65535 must be reported as it is, not as -1.
    struct Case {
        const char* name;
        std::function<void()> damage;
        const char* message;
        const char* file; // the file the box names, if any
    } cases[] = {
        {"no saved game", removeAll, "File not found.", "fi.sav"},
        {"fi.sav of 44 bytes", cut("fi.sav", 44), "Read beyond end of file.", "fi.sav"},
        {"fi.sav cut inside its last record", cut("fi.sav", 46), "Read beyond end of file.", "fi.sav"},
        {"fw.sav of 8 bytes", cut("fw.sav", 8), "Read beyond end of file.", "fw.sav"},
        {"fli.sav empty", cut("fli.sav", 0), "Read beyond end of file.", "fli.sav"},
        {"fli.sav missing", [] { std::remove("fli.sav"); }, "File not found.", "fli.sav"},
        {"grade 5", word(0, 5), "List index out of bounds (5)", nullptr},
        {"teacher 10", word(1, 10), "List index out of bounds (10)", nullptr},
        {"student 20", word(2, 20), "List index out of bounds (20)", nullptr},
        {"student 65535", word(2, 65535), "List index out of bounds (65535)", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writes a complete save again, so each case has just its own damage.
        SavedAThenPlayingB();
        c.damage();
        errors.clear();
        form->View.Screen = 1;
        form->View.MenuItem = 1;
        form->View.CursorY = 68;
        form->Timer.SetEnabled(false);
        Key(VK_DOWN); // the main menu's second entry: load
        // Taken after the down key, which moves the menu selection, and before the return key,
        // which starts the load. Any difference afterwards is due to the failed load.
        const std::map<std::string, std::string> before = State(*form);
        Key(VK_RETURN);
        // Exactly one box is expected. For an index out of range it holds the bare message, as no
        // file is named.
        EXPECT_EQ(errors, std::vector<std::string>{c.file ? AboutFile(c.message, c.file) : c.message});
        EXPECT_EQ(State(*form), before);
        for (const char* f : {"fi.sav", "fw.sav", "fli.sav"}) std::remove(f);
    }
}

TEST_F(SavedGameTest, ImmutableSaveFileIsRefusedForLoading)
{
    // An immutable file can still be read on Linux, so a load that asked for no more than reading
    // would succeed; the refusal with error 5 is what is expected here.
    SavedAThenPlayingB();
    ImmutableFlag flag("fw.sav");
    if (!flag.Set()) GTEST_SKIP() << "the file system refuses the immutable flag";
    const std::map<std::string, std::string> before = State(*form);
    EXPECT_EQ(ErrorOf([&] { form->load(); }), Error(5, "File access denied"));
    EXPECT_EQ(State(*form), before);
}

TEST_F(SavedGameTest, SaveFailingAtTheLastFileLeavesTheOldGameWhole)
{
    // Disk holds GameA and memory GameB, so any file that the failing save managed to replace
    // would differ from `old`. Blocking fli.sav, the last of the three, tests that the first two
    // are not left new beside an old score.
    SavedAThenPlayingB();
    const std::map<std::string, Bytes> old = SavedFiles();
    ImmutableFlag flag("fli.sav");
    if (!flag.Set()) GTEST_SKIP() << "the file system refuses the immutable flag";

    errors.clear();
    form->View.Screen = 1;
    Keys({VK_DOWN, VK_DOWN});
    // Taken with the save entry already selected, so the only change that could still appear is
    // the confirmation text.
    const std::vector<uint16_t> menu = Grab();
    Key(VK_RETURN);
    EXPECT_EQ(errors, std::vector<std::string>{AboutFile("File access denied.", "fli.sav")});
    EXPECT_EQ(SavedFiles(), old);
    EXPECT_EQ(FolderEntries(), SavedFolder);
    EXPECT_TRUE(Grab() == menu) << "no confirmation after a failed save";
}

TEST_F(SavedGameTest, FullDiskLeavesTheOldGameWhole)
{
    SavedAThenPlayingB();
    const std::map<std::string, Bytes> old = SavedFiles();
    // With 0 no byte can be written; 20 has room for fw.sav (10 bytes) and fli.sav (4) but not
    // fi.sav; 47 is one byte short of fi.sav's 48. Each failed save must leave the files
    // untouched, so one starting save serves all three rounds.
    for (rlim_t limit : {0, 20, 47}) {
        SCOPED_TRACE("files limited to " + std::to_string(limit) + " bytes");
        // The limit is set in a child process because it applies to the whole process, and a
        // lowered hard limit can't be raised again without privileges. The child hands its result
        // back as text.
        std::string result = InChild([&] {
            signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails with EFBIG
            rlimit r{limit, limit};
            if (setrlimit(RLIMIT_FSIZE, &r) != 0) return std::string("setrlimit failed");
            return ErrorOf([&] { form->save(); });
        });
        EXPECT_EQ(result, Error(101, "Disk full"));
        EXPECT_EQ(SavedFiles(), old);
        EXPECT_EQ(FolderEntries(), SavedFolder);
    }
}

// ---- a crash during a save ----

// The step of the commit at which the child dies.
std::string dieAt;
// Filled by RecordStep during one complete save; its names then drive the kill loop, so a step
// added to the commit is tested without a change here.
std::vector<std::string> stepsSeen;

void DieAtStep(const char* step)
{
    // SIGKILL can't be caught: no destructor, handler or cleanup runs, which is as close to a
    // crash as a process can come. dieAt has to be set before the fork, since the child sees a
    // copy of it.
    if (dieAt == step) kill(getpid(), SIGKILL);
}

void RecordStep(const char* step) { stepsSeen.push_back(step); }

// Runs `body` in a forked child and returns how the child ended.
int ChildStatus(const std::function<void()>& body)
{
    pid_t child = fork();
    if (child == 0) {
        // The body works on the child's copy of memory. Its changes to the form and its step hook
        // vanish with it, and only what it did to the files reaches the parent.
        body();
        // Leaves without exit handlers and without flushing output buffers copied from the parent,
        // and keeps the child from running on into the rest of the tests. A body that returns
        // gives status 0, which callers tell apart from a kill.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST_F(SavedGameTest, KilledAtEveryStepOfASaveTheNextStartFindsAllOldOrAllNew)
{
    // The steps of a save, as the commit reports them.
    SavedAThenPlayingB(GameB);
    SetCommitStepHook(RecordStep);
    form->save();
    // Must be taken off before the loop: the parent saves again inside it, and RecordStep would
    // then append to stepsSeen while it is being iterated.
    SetCommitStepHook(nullptr);
    // Were the hook not called, the list would be empty and the loop would pass without killing
    // anything.
    ASSERT_GE(stepsSeen.size(), 8u);

    for (const std::string& step : stepsSeen) {
        SCOPED_TRACE("killed at \"" + step + "\"");
        // Each round starts from GameA on disk and GameB in memory, so old and new files can be
        // told apart.
        SavedAThenPlayingB();
        const std::map<std::string, Bytes> old = SavedFiles();
        dieAt = step;
        const int status = ChildStatus([&] {
            SetCommitStepHook(DieAtStep);
            form->save();
        });
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child lived on, status " << status;
        // At "record removed" the save has nothing more to clean up, so the folder may already
        // look normal. At the other steps something must still be lying there, or the kill came at
        // no useful moment.
        if (step != "record removed") {
            EXPECT_NE(FolderEntries(), SavedFolder) << "the kill left nothing to recover";
        }

        // What the program does at start, before the window is made.
        EXPECT_EQ(ErrorOf([] { RecoverSavedGame(true); }), "no exception");
        // Read before the save below, which overwrites the files to produce the bytes expected of
        // a finished save.
        const std::map<std::string, Bytes> now = SavedFiles();
        Put(*form, GameB);
        // The save counts from the moment its record is whole. Killed at "temporaries synced" or
        // "record half written", recovery must go back to GameA; killed at "renamed 1", it must go
        // forward to GameB.
        const bool committed =
            step != "temporaries written" && step != "temporaries synced" && step != "record half written";
        if (committed) {
            form->save();
            EXPECT_EQ(now, SavedFiles()) << "not all three files of the new save";
        } else {
            EXPECT_EQ(now, old) << "not all three files of the old save";
        }
        EXPECT_EQ(FolderEntries(), SavedFolder) << "leftovers";
    }
}

TEST_F(SavedGameTest, LoadFinishesASaveThatACrashInterrupted)
{
    SavedAThenPlayingB();
    // By this step the record is complete, so the save has to be finished and not undone.
    // RecoverSavedGame is not called here: load() itself must do that work before it reads.
    dieAt = "renamed 1";
    const int status = ChildStatus([&] {
        SetCommitStepHook(DieAtStep);
        form->save();
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    form->View.Screen = ScreenMainMenu;
    form->Timer.SetEnabled(false);
    EXPECT_EQ(ErrorOf([&] { form->load(); }), "no exception");
    // A load that went back to the old files would put GameA's values here.
    for (size_t i = 0; i < SavedGameFields.size(); ++i)
        EXPECT_EQ(SavedGameFields[i].Get(form->Game), GameB[i]) << SavedGameFields[i].Name;
    EXPECT_EQ(FolderEntries(), SavedFolder);
}

// kill -9 at random moments while a child saves game after game: each save n
// stores n in GradeSum, in Speed and in the score. The number of runs can be
// raised with BRELOVKA_KILL_RUNS.
TEST_F(SavedGameTest, KilledAtRandomMomentsDuringSavesNeverMixesTwoSaves)
{
    const char* runsText = std::getenv("BRELOVKA_KILL_RUNS");
    const int runs = runsText ? std::atoi(runsText) : 30;
    // The fixed seed repeats the same waiting times on each run, though where a kill lands in the
    // save still depends on scheduling.
    std::mt19937 random(13);
    int mixtures = 0, leftovers = 0, oldOnes = 0;
    int32_t last = 0;
    form->Game.GradeSum = 0;
    form->Game.Speed = 0;
    form->Game.Score = 0;
    // A complete save of zeros, matching last = 0, so the first round has a valid old game to fall
    // back on.
    form->save();
    for (int run = 0; run < runs; ++run) {
        pid_t child = fork();
        if (child == 0) {
            // Starts one past the number on disk, so a finished save can be told from the old one.
            // The loop has no end; the child stops only when it is killed.
            for (int32_t n = last + 1;; ++n) {
                form->Game.GradeSum = n;
                // Speed holds just the low 16 bits, so n = 65537 is stored as 1. The comparison
                // below cuts GradeSum down in the same way.
                form->Game.Speed = uint16_t(n);
                form->Game.Score = n;
                form->save();
            }
        }
        // Between 2000 and 31999 microseconds.
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 30000));
        kill(child, SIGKILL);
        // Waits until the child is really gone, so that recovery and the reads below don't race
        // with its last writes.
        waitpid(child, nullptr, 0);

        RecoverSavedGame(true);
        if (FolderEntries() != SavedFolder) ++leftovers;
        const Bytes fi = ReadBytes("fi.sav"), fw = ReadBytes("fw.sav"), fli = ReadBytes("fli.sav");
        // Twelve fields of 4 bytes, five of 2 and one of 4. A wrong size counts as a mixture and
        // skips the round, as the indexing below relies on these lengths.
        if (fi.size() != 48 || fw.size() != 10 || fli.size() != 4) {
            ++mixtures;
            continue;
        }
        // The top byte is made unsigned before the shift, because a byte of 0x80 or more shifted
        // by 24 would not fit an int.
        const int32_t gradeSum = int32_t(fi[0] | fi[1] << 8 | fi[2] << 16 | uint32_t(fi[3]) << 24);
        const int32_t score = int32_t(fli[0] | fli[1] << 8 | fli[2] << 16 | uint32_t(fli[3]) << 24);
        // Speed is record 4 of fw.sav, hence bytes 8 and 9.
        const uint16_t speed = uint16_t(fw[8] | fw[9] << 8);
        if (gradeSum != score || uint16_t(gradeSum) != speed) ++mixtures;
        // The number did not move, so the kill came before any new save was complete. That is a
        // permitted outcome that depends on timing, so it is printed but not checked.
        if (gradeSum == last) ++oldOnes;
        last = gradeSum;
    }
    std::printf("%d kills: %d mixtures, %d with leftovers, %d before the first new save was complete\n", runs, mixtures,
                leftovers, oldOnes);
    EXPECT_EQ(mixtures, 0);
    EXPECT_EQ(leftovers, 0);
}

// ---- a new game that cannot start ----

TEST_F(SavedGameTest, NewGameWithoutItsSpeedLeavesTheSuspendedGameAsItWas)
{
    StartGame();
    // Replaces the fresh game's stored fields with known values before it is suspended, so the
    // same values can be looked for after it is continued.
    Put(*form, GameB);
    form->Game.ShotFlying = true;
    form->Game.Average = 4.5;
    Key(VK_ESCAPE);
    ASSERT_TRUE(form->View.CanResume);
    Keys({VK_RETURN, VK_LEFT, VK_LEFT}); // the student choice, another student in the middle
    ASSERT_EQ(form->View.Screen, ScreenStudentChoice);
    std::remove("presetr.sav");
    // Taken after the carousel has been turned, so the turned carousel is part of what the failed
    // start must leave alone.
    const std::map<std::string, std::string> before = State(*form);
    RandSeed(77);

    Key(VK_RETURN);
    EXPECT_EQ(errors, std::vector<std::string>{AboutFile("File not found.", "presetr.sav")});
    EXPECT_EQ(State(*form), before);
    // The first draw after the failed start is compared with the first draw after seeding again.
    // They agree if the start took no number of its own; the wide range makes a chance match very
    // unlikely.
    const int next = Random(1 << 30);
    RandSeed(77);
    EXPECT_EQ(next, Random(1 << 30)) << "no random draw";

    // Back on the main menu, entry six continues the same game.
    errors.clear();
    Key(VK_ESCAPE);
    Keys({VK_UP, VK_UP, VK_RETURN});
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(form->View.Screen, ScreenPlaying);
    for (size_t i = 0; i < SavedGameFields.size(); ++i)
        EXPECT_EQ(SavedGameFields[i].Get(form->Game), GameB[i]) << SavedGameFields[i].Name;
    // Checked apart from the loop because the rocket's flight is not among the stored fields.
    EXPECT_TRUE(form->Game.ShotFlying);
}

} // namespace
