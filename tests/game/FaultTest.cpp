// SPDX-License-Identifier: GPL-3.0-or-later
// The faults a player's folder can hold, met at each kind of write and read of
// the game: each gives its message, the game goes on, and the files that were
// there stay as they were.
#include "GameFixture.h"

#include "platform/Picture.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

namespace {

namespace fs = std::filesystem;

// What the working folder holds: each regular file's bytes, and the kind of
// everything else.
std::map<std::string, std::string> Snapshot()
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        if (name == "images") continue;
        if (entry.is_symlink())
            files[name] = "link to " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file() && entry.file_size() > (1 << 20))
            files[name] = "a file of " + std::to_string(entry.file_size()) + " bytes";
        else if (entry.is_regular_file()) {
            const Bytes bytes = ReadBytes(name);
            files[name] = std::string(bytes.begin(), bytes.end());
        } else
            files[name] = entry.is_directory() ? "folder" : "other";
    }
    return files;
}

// The ways a file can be wrong, put in place of `file`.
enum Fault { Immutable, Folder, Fifo, LinkToDevice };

void Place(Fault fault, const char* file)
{
    if (fault == Immutable) return; // set by the test, for as long as it runs
    std::remove(file);
    if (fault == Folder) {
        ASSERT_EQ(mkdir(file, 0755), 0);
    }
    if (fault == Fifo) {
        ASSERT_EQ(mkfifo(file, 0644), 0);
    }
    if (fault == LinkToDevice) {
        ASSERT_EQ(symlink("/dev/zero", file), 0);
    }
}

class FaultTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        Create();
        ASSERT_TRUE(errors.empty());
        StartGame();
        form->save();
        Key(VK_ESCAPE);
        ASSERT_TRUE(errors.empty());
        // As an earlier game left it: a game's end keeps its replay there
        // whatever fails in the top list.
        fs::create_directory("replays");
        for (const char* file : {"presetb.sav", "presetr.sav", "toplist.sav", "fi.sav", "fw.sav", "fli.sav"})
            start_[file] = ReadBytes(file);
    }

    // The file as it was at the start of the test, whatever stands in its place now.
    void Restore(const char* file)
    {
        std::error_code ignored;
        fs::remove(file, ignored);
        WriteBytes(file, start_[file]);
    }

private:
    std::map<std::string, Bytes> start_;

public:
    // The actions that write, each from where the player would be.
    void Save()
    {
        OnMenu(ScreenMainMenu, 3);
        form->View.CanResume = true;
        Key(VK_RETURN);
    }
    void Options()
    {
        OnMenu(ScreenOptions, 3);
        Key(VK_RETURN);
    }
    void GameEnd()
    {
        form->View.Screen = ScreenPlaying;
        form->Timer.SetEnabled(true);
        form->Game.Missed = 14;
        form->Game.GradeY = 480;
        // The student stands away from the grade, so that it falls past.
        form->Game.PlayerX = form->Game.TeacherX >= 320 ? 0 : 566;
        Tick();
    }
    // And those that read.
    void Load()
    {
        OnMenu(ScreenMainMenu, 2);
        Key(VK_RETURN);
    }
    void TopListKey()
    {
        OnMenu(ScreenMainMenu, 1);
        Key(VK_SPACE);
    }
    void NewGame()
    {
        OnMenu(ScreenStudentChoice, 1);
        Key(VK_RETURN);
    }
    void Continue()
    {
        OnMenu(ScreenMainMenu, 6);
        Key(VK_RETURN);
    }
    // A new game suspended and continued, with or without a look at the
    // options screen (which reads the stored settings back) in between.
    void NewGameContinued()
    {
        NewGame();
        Key(VK_ESCAPE);
        Continue();
    }
    void NewGameContinuedAfterOptions()
    {
        NewGame();
        Key(VK_ESCAPE);
        OnMenu(ScreenOptions, 1);
        Key(VK_DOWN);
        Key(VK_ESCAPE);
        Continue();
    }

    void OnMenu(int8_t screen, int8_t item)
    {
        form->Timer.SetEnabled(false);
        form->View.Screen = screen;
        form->View.MenuItem = item;
    }

    // Runs `action` in a child (with `prepare` run there first) and returns
    // its error boxes, joined.
    std::string Errors(const std::function<void()>& action, const std::vector<int>& failing = {},
                       const std::function<void()>& prepare = {})
    {
        auto body = [&] {
            alarm(10); // a blocked read or write would end the child here
            if (prepare) prepare();
            errors.clear();
            action();
            std::string joined;
            for (const std::string& e : errors) joined += (joined.empty() ? "" : " | ") + e;
            return joined;
        };
        return failing.empty() ? InChild(body) : InChildFailing(failing, ENOSPC, body);
    }
};

TEST_F(FaultTest, EveryKindOfWriteRefusesAFullDiskAndLeavesTheOldFiles)
{
    auto sizeLimit = [] {
        signal(SIGXFSZ, SIG_IGN); // as the program does at start
        rlimit limit{0, 0};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
    struct Case {
        const char* name;
        void (FaultTest::*action)();
        std::vector<int> failing;
        bool limit;
        const char* file; // the first file written, which the box names
    } cases[] = {
        {"save, disk full at writing", &FaultTest::Save, {SYS_write}, false, "fi.sav"},
        {"save, disk full at syncing", &FaultTest::Save, {SYS_fdatasync}, false, "fi.sav"},
        {"save, file-size limit", &FaultTest::Save, {}, true, "fi.sav"},
        {"options, disk full at writing", &FaultTest::Options, {SYS_write}, false, "presetb.sav"},
        {"options, disk full at syncing", &FaultTest::Options, {SYS_fdatasync}, false, "presetb.sav"},
        {"options, file-size limit", &FaultTest::Options, {}, true, "presetb.sav"},
        {"end of a game, disk full at writing", &FaultTest::GameEnd, {SYS_write}, false, "toplist.sav"},
        {"end of a game, disk full at syncing", &FaultTest::GameEnd, {SYS_fdatasync}, false, "toplist.sav"},
        {"end of a game, file-size limit", &FaultTest::GameEnd, {}, true, "toplist.sav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!WriteFailuresWork && c.failing == std::vector<int>{SYS_write}) continue;
        const auto before = Snapshot();
        EXPECT_EQ(Errors([&] { (this->*c.action)(); }, c.failing, c.limit ? std::function<void()>(sizeLimit) : nullptr),
                  AboutFile("Disk full.", c.file));
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_F(FaultTest, NoKindOfWriteOrReadTakesAnythingButARegularFile)
{
    struct Case {
        Fault fault;
        const char* file;
        void (FaultTest::*action)();
    } cases[] = {
        {Immutable, "fli.sav", &FaultTest::Save},
        {Folder, "fw.sav", &FaultTest::Save},
        {Fifo, "fli.sav", &FaultTest::Save},
        {LinkToDevice, "fi.sav", &FaultTest::Save},
        {Immutable, "presetr.sav", &FaultTest::Options},
        {Folder, "presetb.sav", &FaultTest::Options},
        {Fifo, "presetr.sav", &FaultTest::Options},
        {LinkToDevice, "presetb.sav", &FaultTest::Options},
        {Immutable, "toplist.sav", &FaultTest::GameEnd},
        {Folder, "toplist.sav", &FaultTest::GameEnd},
        {Fifo, "toplist.sav", &FaultTest::GameEnd},
        {LinkToDevice, "toplist.sav", &FaultTest::GameEnd},
        {Folder, "fi.sav", &FaultTest::Load},
        {Fifo, "fw.sav", &FaultTest::Load},
        {LinkToDevice, "fli.sav", &FaultTest::Load},
        {Fifo, "toplist.sav", &FaultTest::TopListKey},
        {LinkToDevice, "toplist.sav", &FaultTest::TopListKey},
        {Fifo, "presetr.sav", &FaultTest::NewGame},
        {LinkToDevice, "presetr.sav", &FaultTest::NewGame},
    };
    const char* const faultNames[] = {"immutable", "a folder", "a FIFO", "a link to /dev/zero"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " is " + faultNames[c.fault]);
        Place(c.fault, c.file);
        ImmutableFlag flag(c.file);
        if (c.fault == Immutable && !flag.Set()) continue; // the file system refuses the flag
        const auto before = Snapshot();
        EXPECT_EQ(Errors([&] { (this->*c.action)(); }), AboutFile("File access denied.", c.file));
        EXPECT_EQ(Snapshot(), before);
        if (c.fault != Immutable) Restore(c.file);
    }
}

TEST_F(FaultTest, OversizedFilesAreReadForTheirRecordsAloneAndUndersizedOnesRefused)
{
    struct Case {
        const char* file;
        off_t size;
        void (FaultTest::*action)();
        const char* message;
    } cases[] = {
        {"fi.sav", off_t(1) << 30, &FaultTest::Load, ""},
        {"toplist.sav", off_t(1) << 30, &FaultTest::TopListKey, ""},
        {"presetr.sav", off_t(1) << 30, &FaultTest::NewGame, ""},
        {"fi.sav", 47, &FaultTest::Load, "Read beyond end of file."},
        {"fw.sav", 0, &FaultTest::Load, "Read beyond end of file."},
        {"toplist.sav", 79, &FaultTest::TopListKey, "Read beyond end of file."},
        {"presetr.sav", 1, &FaultTest::NewGame, "Read beyond end of file."},
        {"presetb.sav", 0, &FaultTest::Options, "Read beyond end of file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " of " + std::to_string(c.size) + " bytes");
        ASSERT_EQ(truncate(c.file, c.size), 0); // a sparse file when it grows
        const auto before = Snapshot();
        EXPECT_EQ(Errors([&] { (this->*c.action)(); }), *c.message ? AboutFile(c.message, c.file) : "");
        if (*c.message) {
            EXPECT_EQ(Snapshot(), before);
        }
        Restore(c.file);
    }
}

// A menu picture whose headers lie is refused before anything is made for it.
TEST_F(FaultTest, HostileMenuPictureIsRefusedWithinAFewMegabytes)
{
    auto header = [](int32_t width, int32_t height, uint16_t bits, uint32_t compression, uint32_t fileSize) {
        Bytes b(54, 0);
        auto put = [&](size_t at, uint32_t v, int n) {
            for (int i = 0; i < n; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
        };
        b[0] = 'B';
        b[1] = 'M';
        put(2, fileSize, 4);
        put(10, 54, 4);
        put(14, 40, 4);
        put(18, uint32_t(width), 4);
        put(22, uint32_t(height), 4);
        put(26, 1, 2);
        put(28, bits, 2);
        put(30, compression, 4);
        b.resize(fileSize, 0x55);
        return b;
    };
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"74 bytes claiming 60000 x 60000", header(60000, 60000, 24, 0, 74)},
        {"641 x 480", header(641, 480, 24, 0, 54 + 644 * 3 * 480)},
        {"640 x 481", header(640, -481, 24, 0, 54 + 640 * 3 * 481)},
        {"640 x 480 with one byte missing", header(640, 480, 24, 0, 54 + 640 * 3 * 480 - 1)},
        {"an unknown depth", header(30, 30, 7, 0, 54 + 30 * 30 * 4)},
        {"an unknown compression", header(30, 30, 24, 9, 54 + 92 * 30)},
        {"a height of -2^31", header(30, int32_t(0x80000000u), 24, 0, 200)},
        {"no bitmap at all", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}},
    };
    fs::create_directories("images"); // the player's own, which the game reads first
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes("images/new.bmp", c.bytes);
        const std::string result = InChild([] {
            rusage before{}, after{};
            getrusage(RUSAGE_SELF, &before);
            TPicture picture;
            const std::string message = ErrorOf([&] { picture.LoadFromFile("images/new.bmp"); });
            getrusage(RUSAGE_SELF, &after);
            const long grownKb = after.ru_maxrss - before.ru_maxrss;
            return message + (grownKb < 4096 ? "" : ", peak grown by " + std::to_string(grownKb) + " kB");
        });
        EXPECT_EQ(result, "other exception: Bitmap image is not valid");
    }
}

// An edited speed setting: every value of 15 and above steps to 1.
TEST_F(FaultTest, EditedSpeedStepsToOneOnTheOptionsScreen)
{
    struct Case {
        uint16_t stored, next;
    } cases[] = {{65535, 1}, {65534, 1}, {256, 1}, {16, 1}, {15, 1}, {14, 15}, {0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteBytes("presetr.sav", {uint8_t(c.stored), uint8_t(c.stored >> 8)});
        errors.clear();
        Options();
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(form->Game.Speed, c.next);
        EXPECT_EQ(ReadBytes("presetr.sav"), (Bytes{uint8_t(c.next), 0}));
    }
}

// Speed 0 from an edited file plays as 1 however a game goes on: the grade
// falls, so the game ends; the files keep their bytes until the player changes
// the setting.
TEST_F(FaultTest, SpeedZeroFromAFilePlaysAsOne)
{
    struct Case {
        const char* name;
        void (FaultTest::*start)();
    } cases[] = {{"presetr.sav 00 00, a new game", &FaultTest::NewGame},
                 {"fw.sav with speed 0, the saved game loaded", &FaultTest::Load},
                 {"presetr.sav 00 00, a new game suspended and continued", &FaultTest::NewGameContinued},
                 {"presetr.sav 00 00, a new game suspended, the options shown, continued",
                  &FaultTest::NewGameContinuedAfterOptions}};
    Bytes fw = ReadBytes("fw.sav");
    fw[8] = fw[9] = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes("presetr.sav", {0, 0});
        WriteBytes("fw.sav", fw);
        errors.clear();
        (this->*c.start)();
        ASSERT_EQ(form->View.Screen, ScreenPlaying);
        EXPECT_EQ(form->Game.Speed, 1);
        const int32_t y = form->Game.GradeY;
        Tick();
        EXPECT_EQ(form->Game.GradeY, y + 1);
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(ReadBytes("presetr.sav"), (Bytes{0, 0}));
        EXPECT_EQ(ReadBytes("fw.sav"), fw);
        // The options screen shows the stored 0 until the speed is stepped.
        OnMenu(ScreenOptions, 0);
        Key(VK_DOWN);
        EXPECT_EQ(form->Game.Speed, 0);
        EXPECT_EQ(ReadBytes("presetr.sav"), (Bytes{0, 0}));
    }
}

} // namespace
