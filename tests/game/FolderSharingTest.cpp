// SPDX-License-Identifier: GPL-3.0-or-later
// The game changes no file it did not make: a player's files of any name stay
// through every start, load and save; no write goes through a link; the top
// list's changes by the game and by cistomat follow each other whole.
#include "GameFixture.h"

#include "common/FolderLock.h"
#include "common/IntentRecord.h"
#include "common/RecordFile.h"
#include "common/TopList.h"
#include "game/SavedGame.h"
#include "resetter/ResetTopList.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <set>

namespace {

class FolderSharingTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        Create();
        StartGame();
        form->save();
        Key(VK_ESCAPE);
        ASSERT_TRUE(errors.empty());
    }

public:
    // What the player does that makes the game write or read, each from where
    // the player would be, and what the programs do at start.
    void Start()
    {
        app->Guard([] { RecoverSavedGame(true); });
    }
    void Save() { OnMenu(ScreenMainMenu, 3), form->View.CanResume = true, Key(VK_RETURN); }
    void Load() { OnMenu(ScreenMainMenu, 2), Key(VK_RETURN); }
    void Options() { OnMenu(ScreenOptions, 3), Key(VK_RETURN); }
    void TopListKey() { OnMenu(ScreenMainMenu, 1), Key(VK_SPACE); }
    void GameEnd()
    {
        form->Game.PlayerX = 0; // far from the grade: the tick ends the game with a miss
        form->Game.TeacherX = 400;
        form->View.Screen = ScreenPlaying;
        form->Timer.SetEnabled(true);
        form->Game.Missed = 14;
        form->Game.GradeY = 480;
        Tick();
    }
    void Reset() { app->Guard(WriteDefaultTopList); }

    void OnMenu(int8_t screen, int8_t item)
    {
        form->Timer.SetEnabled(false);
        form->View.Screen = screen;
        form->View.MenuItem = item;
    }
};

using Action = void (FolderSharingTest::*)();

TEST_F(FolderSharingTest, PlayersFilesOfAnyNameStayThroughEveryStartLoadAndSave)
{
    ASSERT_EQ(mkdir("notes", 0755), 0);
    ASSERT_EQ(mkdir("images", 0755), 0); // the player's own pictures, or an earlier version's copies
    struct Case {
        const char* name;
        bool stays;
    } cases[] = {
        {"toplist.sav.backup", true},
        {"fi.sav.before", true},
        {"x.sav.abcdef", true},
        {"fi.sav.Ab12Cd", true}, // what a temporary looked like before
        {"images/title.bmp.abcdef", true},
        {"notes/fi.sav.abcdef", true},
        {"fi.sav.brelovka-tmp-abcdef", true},
        {".fi.sav.brelovka-tmp-abcde", true},
        {".fi.sav.brelovka-tmp-abcdefg", true},
        // what a killed write of the programs leaves
        {".fi.sav.brelovka-tmp-Ab12Cd", false},
        {".toplist.sav.brelovka-tmp-000000", false},
        {".save.intent.brelovka-tmp-zzzzzz", false},
        {"images/.title.bmp.brelovka-tmp-Zz09zZ", false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) WriteBytes(cases[i].name, {uint8_t(i), 0x5A});

    const Action actions[] = {&FolderSharingTest::Start,   &FolderSharingTest::Load,       &FolderSharingTest::Save,
                              &FolderSharingTest::Options, &FolderSharingTest::TopListKey, &FolderSharingTest::GameEnd,
                              &FolderSharingTest::Reset,   &FolderSharingTest::Start};
    for (Action action : actions) {
        (this->*action)();
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].name);
            struct stat info;
            if (cases[i].stays) {
                EXPECT_EQ(ReadBytes(cases[i].name), (Bytes{uint8_t(i), 0x5A}));
            } else {
                EXPECT_NE(lstat(cases[i].name, &info), 0);
            }
        }
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(FolderSharingTest, NoWriteGoesThroughALinkOfAnyKind)
{
    ASSERT_EQ(mkdir("outside", 0755), 0);
    struct Case {
        const char* name;
        Action action;
    } cases[] = {
        {"presetb.sav", &FolderSharingTest::Options}, {"presetr.sav", &FolderSharingTest::Options},
        {"toplist.sav", &FolderSharingTest::GameEnd}, {"toplist.sav", &FolderSharingTest::Reset},
        {"fi.sav", &FolderSharingTest::Save},         {"fw.sav", &FolderSharingTest::Save},
        {"fli.sav", &FolderSharingTest::Save},        {"save.intent", &FolderSharingTest::Save},
        {"brelovka.lock", &FolderSharingTest::Start}, {"brelovka.lock", &FolderSharingTest::GameEnd},
        {"brelovka.lock", &FolderSharingTest::Reset},
    };
    for (const bool hard : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(hard ? "a hard link" : "a symbolic link") + " at " + c.name);
            const Bytes before = std::string(c.name) == "save.intent" ? Bytes{} : ReadBytes(c.name);
            // The player's file: what the game reads there, and more, which a
            // write through the link would cut or change.
            Bytes outside = before;
            for (uint8_t b : {'m', 'i', 'n', 'e', '\n'}) outside.push_back(b);
            WriteBytes("outside/file", outside);
            std::remove(c.name);
            ASSERT_EQ(hard ? link("outside/file", c.name) : symlink("outside/file", c.name), 0);

            errors.clear();
            (this->*c.action)();
            EXPECT_TRUE(errors.empty()) << errors.front();
            EXPECT_EQ(ReadBytes("outside/file"), outside);
            std::remove(c.name);
            if (std::string(c.name) != "save.intent") WriteBytes(c.name, before);
        }
    }
}

// Holds one side of two overlapping changes: when the lock named `holdWhat`
// is taken, says so through `holdPipe` and waits a second.
const char* holdWhat = nullptr;
int holdPipe = -1;
// And records the top list as the other side finds it when its lock is taken.
const char* peekWhat = nullptr;
Bytes peeked;

void HoldOrPeek(const char* what)
{
    if (holdWhat && std::string(what) == holdWhat) {
        if (write(holdPipe, "y", 1) != 1) _exit(3);
        usleep(1000 * 1000);
    }
    if (peekWhat && std::string(what) == peekWhat) peeked = ReadBytes("toplist.sav");
}

// Runs `first` in a child that holds its lock a second, and `second` here as
// soon as the child holds it. The child's exit status: 0 when it showed no
// error box.
int Overlap(FolderSharingTest& test, std::vector<std::string>& errors, Action first, const char* firstLock,
            Action second, const char* secondLock)
{
    int ready[2];
    if (pipe(ready) != 0) return -1;
    pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        holdWhat = firstLock;
        holdPipe = ready[1];
        SetFolderChangeHook(HoldOrPeek);
        errors.clear();
        alarm(10);
        (test.*first)();
        _exit(errors.empty() ? 0 : 1);
    }
    close(ready[1]);
    char byte;
    const bool held = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    if (held) {
        peekWhat = secondLock;
        SetFolderChangeHook(HoldOrPeek);
        (test.*second)();
        SetFolderChangeHook(nullptr);
        peekWhat = nullptr;
    }
    int status = -1;
    waitpid(child, &status, 0);
    return held ? status : -2;
}

struct Row {
    uint16_t student;
    int32_t score;
};

// Checks the records' students and scores; returns the averages.
std::vector<double> ExpectRows(const Bytes& file, const std::vector<Row>& rows)
{
    std::vector<double> averages;
    EXPECT_EQ(file.size(), 16 * rows.size());
    if (file.size() != 16 * rows.size()) return averages;
    for (size_t i = 0; i < rows.size(); ++i) {
        const TopListEntry e = DecodeTopListEntry(file.data() + 16 * i);
        EXPECT_EQ(e.StudentIndex, rows[i].student) << "record " << i;
        EXPECT_EQ(e.Score, rows[i].score) << "record " << i;
        averages.push_back(e.Average);
    }
    return averages;
}

TEST_F(FolderSharingTest, AGameEndAndAResetThatOverlapLandOneAfterTheOtherWithoutAMessage)
{
    // The game that ends: student 3, 12000 points, an average of 2.5.
    form->Game.StudentIndex = 3;
    form->Game.Score = 12000;
    form->Game.Average = 2.5;
    const std::set<double> drawn = {1, 1.2, 1.4, 1.6, 1.8, 2, 2.2, 2.4, 2.6, 2.8};
    const std::vector<Row> reset = {{17, 25000}, {16, 20000}, {15, 15000}, {14, 10000}, {13, 5000}};
    const std::vector<Row> withTheGame = {{17, 25000}, {16, 20000}, {15, 15000}, {3, 12000}, {14, 10000}};

    {
        SCOPED_TRACE("cistomat resets first, the game ends meanwhile");
        EXPECT_EQ(Overlap(*this, errors, &FolderSharingTest::Reset, "reset", &FolderSharingTest::GameEnd, "top list"),
                  0);
        EXPECT_TRUE(errors.empty());
        // The game found the reset list and put its result into it.
        const std::vector<double> found = ExpectRows(peeked, reset);
        const std::vector<double> now = ExpectRows(ReadBytes("toplist.sav"), withTheGame);
        ASSERT_EQ(found.size(), 5u);
        ASSERT_EQ(now.size(), 5u);
        for (double a : found) EXPECT_EQ(drawn.count(a), 1u) << a;
        EXPECT_EQ(now, (std::vector<double>{found[0], found[1], found[2], 2.5, found[3]}));
    }
    {
        SCOPED_TRACE("the game ends first, cistomat resets meanwhile");
        WriteStartFiles();
        errors.clear();
        EXPECT_EQ(Overlap(*this, errors, &FolderSharingTest::GameEnd, "top list", &FolderSharingTest::Reset, "reset"),
                  0);
        EXPECT_TRUE(errors.empty());
        // The reset found the game's result in, and replaced the list after it.
        EXPECT_EQ(ExpectRows(peeked, withTheGame), (std::vector<double>{1.2, 1.2, 1.2, 2.5, 1.2}));
        for (double a : ExpectRows(ReadBytes("toplist.sav"), reset)) EXPECT_EQ(drawn.count(a), 1u) << a;
    }
}

TEST_F(FolderSharingTest, TheSweepAtStartLeavesTheTemporaryOfAWriteUnderWay)
{
    const Bytes list = CountingBytes(80, 0x40);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t writer = fork();
    if (writer == 0) {
        // cistomat, as it writes the top list
        alarm(10);
        FolderChangeLock lock(".", "reset");
        RecordWriter file("toplist.sav", 80);
        file.Write(list.data());
        if (write(ready[1], "y", 1) != 1) _exit(3);
        usleep(1000 * 1000);
        try {
            file.Commit();
        } catch (...) {
            _exit(1);
        }
        _exit(0);
    }
    close(ready[1]);
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    Start();
    int status = -1;
    waitpid(writer, &status, 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadBytes("toplist.sav"), list);
    EXPECT_TRUE(errors.empty());
}

} // namespace
