// SPDX-License-Identifier: GPL-3.0-or-later
// Replays: the file layout, its refusals, and the game that records, keeps,
// verifies and shows them.
#include "GameFixture.h"

#include "common/Random.h"
#include "common/DataFolder.h"
#include "common/RecordFile.h"
#include "game/Menus.h"
#include "game/ReplayFiles.h"
#include "game/SavedGame.h"
#include "game/Verify.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace {

// A replay written out byte by byte from the layout in docs/replay-format.md.
const Bytes kPinned = {
    'B', 'R', 'L', 'R', 'E', 'P', 'L', 'Y', // magic
    0x01, 0x00,                             // format 1
    0x05, '1', '.', '2', '.', '3',          // game version "1.2.3"
    0x01,                                   // loaded game
    0x07, 0x00, 0x00, 0x00,                 // GradeSum 7
    0x03, 0x00, 0x00, 0x00,                 // GradesCaught 3
    0x64, 0x00, 0x00, 0x00,                 // GradeY 100
    0xC8, 0x00, 0x00, 0x00,                 // TeacherX 200
    0x2C, 0x01, 0x00, 0x00,                 // PlayerX 300
    0xFC, 0xFF, 0xFF, 0xFF,                 // ShotY -4
    0x05, 0x00, 0x00, 0x00,                 // ShotX 5
    0x06, 0x00, 0x00, 0x00,                 // BlastX 6
    0x07, 0x00, 0x00, 0x00,                 // BlastY 7
    0x01, 0x00, 0x00, 0x00,                 // FivesCaught 1
    0x02, 0x00, 0x00, 0x00,                 // Missed 2
    0x36, 0x02, 0x00, 0x00,                 // PlayerMaxX 566
    0x04, 0x00,                             // GradeIndex 4
    0x09, 0x00,                             // TeacherIndex 9
    0x13, 0x00,                             // StudentIndex 19
    0x02, 0x01,                             // ShotDown 258
    0x03, 0x00,                             // Speed 3
    0xA8, 0xFD, 0xFF, 0xFF,                 // Score -600
    0x96, 0x01, 0x00, 0x00,                 // PlayerY 406
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x40, // Average 2.5
    0x01,                                           // a rocket in flight
    0xFF,                                           // BlastFrame -1
    0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, // generator state
    0x11, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // generator stream
    0x2C, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // generator draws 300
    'K', 0x05, 0x2C, 0x01, 0x00, 0x00,              // left and up, 300 ticks
    'C', 0x2C, 0x01, 0x00, 0x00, 0xA8, 0xFD, 0xFF, 0xFF, 0x2D, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    'R', 0x04, 0x00,                                // continued at speed 4
    'K', 0x00, 0x02, 0x00, 0x00, 0x00,              // no key, 2 ticks
    'E', 0x01, 0xA8, 0xFD, 0xFF, 0xFF, 0x03, 0x00, 0x00, 0x00, 0x02, 0x01, 0x02, 0x00, 0x00, 0x00, 0x2E, 0x01, 0x00,
    0x00, // finished: score -600, caught 3, shot down 258, missed 2, 302 ticks
};

Replay PinnedReplay()
{
    Replay r;
    r.GameVersion = "1.2.3";
    ReplayStart& s = r.Start;
    s.Origin = ReplayLoadedGame;
    s.GradeSum = 7, s.GradesCaught = 3, s.GradeY = 100, s.TeacherX = 200, s.PlayerX = 300, s.ShotY = -4;
    s.ShotX = 5, s.BlastX = 6, s.BlastY = 7, s.FivesCaught = 1, s.Missed = 2, s.PlayerMaxX = 566;
    s.GradeIndex = 4, s.TeacherIndex = 9, s.StudentIndex = 19, s.ShotDown = 258, s.Speed = 3;
    s.Score = -600, s.PlayerY = 406, s.Average = 2.5, s.ShotFlying = true, s.BlastFrame = -1;
    s.Generator = {0x0102030405060708u, 0x11, 300};
    ReplayRecord run1{ReplayRecord::Keys, TickLeft | TickUp, 0, 300, 0, 0};
    ReplayRecord check{ReplayRecord::Check, 0, 0, 300, -600, 301};
    ReplayRecord resume{ReplayRecord::Resume, 0, 4, 0, 0, 0};
    ReplayRecord run2{ReplayRecord::Keys, 0, 0, 2, 0, 0};
    r.Records = {run1, check, resume, run2};
    r.Result = {true, -600, 3, 258, 2, 302};
    return r;
}

bool Same(const ReplayRecord& a, const ReplayRecord& b)
{
    return a.Type == b.Type && a.KeyBits == b.KeyBits && a.Speed == b.Speed && a.Ticks == b.Ticks &&
           a.Score == b.Score && a.Draws == b.Draws;
}

// kPinned is format 1, written and read as long as the game reads that format.
TEST(ReplayFormat, WritesThePinnedBytes) { EXPECT_EQ(EncodeReplay(PinnedReplay(), 1), kPinned); }

TEST(ReplayFormat, ReadsThePinnedBytes)
{
    const Replay r = DecodeReplay(kPinned.data(), kPinned.size());
    const Replay e = PinnedReplay();
    EXPECT_EQ(r.GameVersion, "1.2.3");
    EXPECT_EQ(EncodeReplay(r, 1), kPinned);
    // Field by field too, so that a reader and writer wrong alike do not pass.
    EXPECT_EQ(r.Start.Origin, ReplayLoadedGame);
    EXPECT_EQ(r.Start.ShotY, -4);
    EXPECT_EQ(r.Start.PlayerMaxX, 566);
    EXPECT_EQ(r.Start.ShotDown, 258);
    EXPECT_EQ(r.Start.Score, -600);
    EXPECT_EQ(r.Start.Average, 2.5);
    EXPECT_TRUE(r.Start.ShotFlying);
    EXPECT_EQ(r.Start.BlastFrame, -1);
    EXPECT_EQ(r.Start.Generator.State, 0x0102030405060708u);
    EXPECT_EQ(r.Start.Generator.Draws, 300u);
    ASSERT_EQ(r.Records.size(), e.Records.size());
    for (size_t i = 0; i < r.Records.size(); ++i) EXPECT_TRUE(Same(r.Records[i], e.Records[i])) << "record " << i;
    EXPECT_TRUE(r.Result.Finished);
    EXPECT_EQ(r.Result.ShotDown, 258);
    EXPECT_EQ(r.Result.Ticks, 302u);
}

// A game recorded in format 1 (tests/game/fixtures/replay/format-1.rpl, kept
// as it was written, never remade): read, played to its recorded result, and
// written in format 1 to the same bytes, whatever the format the game writes.
TEST(ReplayFormat, AGameRecordedInFormat1VerifiesToItsResult)
{
    const Bytes file = ReadBytes(BRELOVKA_FIXTURES_DIR "/replay/format-1.rpl");
    ASSERT_EQ(file.size(), 2083u);
    ASSERT_EQ(file[8] | file[9] << 8, 1);
    const Replay r = DecodeReplay(file.data(), file.size());
    EXPECT_EQ(r.GameVersion, "1.0.0");
    // The start as its bytes say: Speed at 16 + 57, PlayerY at 16 + 63.
    EXPECT_EQ(r.Start.Speed, 3);
    EXPECT_EQ(r.Start.PlayerY, 382);
    const ReplayCheck played = CheckReplay(r);
    EXPECT_EQ(played.Mismatch, "");
    // The result the file recorded, as brelovka --verify printed it when it was made.
    EXPECT_TRUE(played.Played.Finished);
    EXPECT_EQ(played.Played.Score, 38400);
    EXPECT_EQ(played.Played.Caught, 53);
    EXPECT_EQ(played.Played.ShotDown, 31);
    EXPECT_EQ(played.Played.Missed, 15);
    EXPECT_EQ(played.Played.Ticks, 7729u);
    EXPECT_EQ(EncodeReplay(r, 1), file);
}

// A check value holds the score and the generator's draws; either differing
// is a difference, named by its tick.
TEST(ReplayFormat, ACheckValueWithOtherDrawsIsADifference)
{
    const Bytes file = ReadBytes(BRELOVKA_FIXTURES_DIR "/replay/format-1.rpl");
    Replay r = DecodeReplay(file.data(), file.size());
    ReplayRecord* check = nullptr;
    for (ReplayRecord& rec : r.Records)
        if (rec.Type == ReplayRecord::Check && rec.Ticks == 600) check = &rec;
    ASSERT_NE(check, nullptr);
    check->Draws += 1;
    EXPECT_EQ(CheckReplay(r).Mismatch.substr(0, 10), "tick 600: ");
}

// A recording stops at the most ticks a replay may hold: that many are
// kept and read back, one more is no replay.
TEST(ReplayRecorderLimit, KeepsTheMostTicksAReplayHoldsAndNotOneMore)
{
    for (const uint32_t ticks : {kMaxReplayTicks, kMaxReplayTicks + 1}) {
        SCOPED_TRACE(ticks);
        ReplayRecorder recorder;
        ReplayStart start;
        start.Speed = 1;
        recorder.Begin(start, "1.0.0");
        for (uint32_t i = 0; i < ticks; ++i) recorder.Tick(0);
        Replay kept;
        const bool finished = recorder.Finish(ResultOf(start, false, 0), kept);
        EXPECT_EQ(finished, ticks == kMaxReplayTicks);
        if (!finished) continue;
        EXPECT_EQ(kept.Result.Ticks, kMaxReplayTicks);
        const std::vector<uint8_t> bytes = EncodeReplay(kept);
        EXPECT_EQ(DecodeReplay(bytes.data(), bytes.size()).Result.Ticks, kMaxReplayTicks);
    }
}

// A game taken with the game's generator and put back continues as it would
// have: the same fields and the same numbers drawn next, whatever was drawn
// and changed in between.
TEST(ReplayStartValue, PutsBackTheGameWithTheGeneratorAsTaken)
{
    RandSeed(7);
    for (int i = 0; i < 3; ++i) Random(100);
    GameState game;
    game.Score = 1234;
    game.PlayerX = 56;
    const ReplayStart taken = ReplayStart::Now(game, ReplayLoadedGame);
    EXPECT_EQ(taken.Origin, ReplayLoadedGame);
    EXPECT_EQ(taken.Generator.Draws, 3u);
    // The numbers the generator gives from here, by a copy seeded alike.
    TRandomGenerator alike;
    alike.SetState(GameGenerator().State());
    std::vector<int> next;
    for (int i = 0; i < 5; ++i) next.push_back(alike.Below(1000));

    RandSeed(99);
    for (int i = 0; i < 10; ++i) Random(100);
    game.Score = 0;
    game.PlayerX = 0;
    taken.Restore(game);
    EXPECT_EQ(game.Score, 1234);
    EXPECT_EQ(game.PlayerX, 56);
    EXPECT_EQ(GameGenerator().State().Draws, 3u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Random(1000), next[size_t(i)]) << i;
}

// A field of the game state that the written start does not hold would be
// lost from every replay: a new field needs a new format version.
TEST(ReplayFormat, TheWrittenStartHoldsEveryFieldOfTheGameState)
{
    for (const GameStateField& field : GameStateFields)
        EXPECT_TRUE(ReplayStartHas(kReplayFormatVersion, field.Member)) << field.Name;
}

TEST(ReplayFormat, RefusesWhatIsNotAWellFormedReplay)
{
    // Offsets into kPinned: the start at 16, the records at 117, the result at 149.
    struct Case {
        const char* name;
        std::function<void(Bytes&)> change;
        bool notAReplay;
        const char* message;
    };
    auto at = [](size_t offset, std::initializer_list<uint8_t> bytes) {
        return [=](Bytes& b) { std::copy(bytes.begin(), bytes.end(), b.begin() + long(offset)); };
    };
    const Case cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, true, "not a replay"},
        {"another magic", at(7, {'Z'}), true, "not a replay"},
        {"format 0", at(8, {0}), false, "format 0 is not known"},
        {"format 2", at(8, {2}), false, "format 2 is not known"},
        {"no game version", at(10, {0}), false, "game version"},
        {"game version too long", at(10, {33}), false, "game version"},
        {"unprintable game version", at(12, {0x01}), false, "game version"},
        {"origin 3", at(16, {3}), false, "origin"},
        {"grade 6", at(65, {5}), false, "grade"},
        {"teacher 11", at(67, {10}), false, "teacher"},
        {"student 21", at(69, {20}), false, "student"},
        {"rocket flag 2", at(91, {2}), false, "rocket"},
        {"even stream", at(101, {0x10}), false, "generator"},
        {"blast frame 6", at(92, {6}), false, "blast frame"},
        {"blast frame 127", at(92, {0x7F}), false, "blast frame"},
        {"blast frame -2", at(92, {0xFE}), false, "blast frame"},
        {"speed 0", at(73, {0, 0}), false, "speed"},
        {"continued at speed 0", at(141, {0, 0}), false, "speed"},
        {"unknown keys", at(118, {8}), false, "keys"},
        {"a run of no ticks", at(119, {0, 0, 0, 0}), false, "ticks"},
        {"a run of 2^32 - 1 ticks", at(119, {0xFF, 0xFF, 0xFF, 0xFF}), false, "ticks"},
        {"runs beyond the longest game", at(119, {0x01, 0x00, 0x80, 0x00}), false, "ticks"},
        // 300 ticks, then 2^32 - 300: a sum that wraps to 0 must not pass.
        {"a later run that wraps the count", at(145, {0xD4, 0xFE, 0xFF, 0xFF}), false, "too many"},
        {"a check out of place", at(124, {0x2B}), false, "check value"},
        {"an unknown record", at(140, {'X'}), false, "unknown record"},
        {"no end", [](Bytes& b) { b.resize(149); }, false, "no end"},
        {"a result that miscounts", at(166, {0x2F}), false, "does not count"},
        {"a result flag 2", at(150, {2}), false, "result"},
        {"a byte after the result", [](Bytes& b) { b.push_back(0); }, false, "goes on after"},
        {"too big", [](Bytes& b) { b.resize(kMaxReplayBytes + 1); }, false, "too big"},
    };
    for (const Case& c : cases) {
        Bytes b = kPinned;
        c.change(b);
        try {
            DecodeReplay(b.data(), b.size());
            ADD_FAILURE() << c.name << ": taken";
        } catch (const EReplayFormat& e) {
            EXPECT_EQ(e.NotAReplay, c.notAReplay) << c.name;
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
    // The edges of the ranges are taken: blast frames 5 (the first of six) and
    // 0 (the last), speed 1 at the start and on continuing.
    const std::pair<size_t, Bytes> edges[] = {{92, {5}}, {92, {0}}, {73, {1, 0}}, {141, {1, 0}}};
    for (const auto& [offset, bytes] : edges) {
        Bytes b = kPinned;
        std::copy(bytes.begin(), bytes.end(), b.begin() + long(offset));
        EXPECT_NO_THROW(DecodeReplay(b.data(), b.size())) << "at " << offset;
    }
    // Cut anywhere, it is refused.
    for (size_t size = 0; size < kPinned.size(); ++size)
        EXPECT_THROW(DecodeReplay(kPinned.data(), size), EReplayFormat) << size << " bytes";
}

// In a private working folder.
class ReplayFile : public InTempDir {};

TEST_F(ReplayFile, Refusals)
{
    // Not a regular file, missing, or too big to be one.
    EXPECT_THROW(ReadReplayFile("."), EInOutError);
    EXPECT_THROW(ReadReplayFile("missing.rpl"), EInOutError);
    // One byte over the most a replay may hold is enough: the reader reads
    // one byte beyond it to tell.
    for (size_t size : {kMaxReplayBytes + 1, kMaxReplayBytes * 3}) {
        Bytes big = kPinned;
        big.resize(size);
        WriteBytes("big.rpl", big);
        try {
            ReadReplayFile("big.rpl");
            ADD_FAILURE() << size << " bytes taken";
        } catch (const EReplayFormat& e) {
            EXPECT_STREQ(e.what(), "the replay is too big") << size << " bytes";
        }
    }
    WriteBytes("good.rpl", kPinned);
    chmod("good.rpl", 0444); // a replay that may only be read is watched all the same
    EXPECT_EQ(EncodeReplay(ReadReplayFile("good.rpl")), kPinned);
}

class ReplayTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        Create();
    }
    // Plays on with keys that change every few ticks until the game ends.
    void PlayToTheEnd(unsigned seed)
    {
        uint32_t x = seed;
        for (int i = 0; i < 200000 && form->View.Screen == ScreenPlaying && form->Timer.Enabled(); ++i) {
            if (i % 7 == 0) {
                x = x * 1103515245u + 12345u;
                Hold(VK_LEFT, (x >> 16) & 1);
                Hold(VK_RIGHT, (x >> 17) & 1);
                Hold(VK_UP, (x >> 18) & 1);
            }
            Tick();
        }
        KeyState.fill(false);
    }
    void Play(int ticks)
    {
        for (int i = 0; i < ticks; ++i) {
            Hold(VK_RIGHT, (i / 40) % 2 == 0);
            Hold(VK_LEFT, (i / 40) % 2 == 1);
            Hold(VK_UP, i % 3 == 0);
            Tick();
        }
        KeyState.fill(false);
    }
    // The band below the panel where a replay's mark stands: "" when it
    // shows `mark` (nothing for ""), else where it differs first.
    std::string MarkBand(const std::string& mark)
    {
        const Frame shown = Grab();
        const Frame expected =
            Compose({}, mark.empty() ? std::vector<Txt>{} : std::vector<Txt>{{220, 340, 18, clYellow, mark}});
        for (int y = 336; y < 368; ++y)
            for (int x = 200; x < 640; ++x)
                if (shown[size_t(y * 640 + x)] != expected[size_t(y * 640 + x)])
                    return "differs at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        return "";
    }
    void OnMainMenuEntry(int entry)
    {
        while (form->View.MenuItem != entry) Key(VK_DOWN);
    }
    // Every file of the folder and below, with its bytes.
    std::map<std::string, Bytes> Files()
    {
        std::map<std::string, Bytes> files;
        for (const auto& e : std::filesystem::recursive_directory_iterator("."))
            if (e.is_regular_file()) files[e.path().string()] = ReadBytes(e.path().string());
        return files;
    }
};

TEST_F(ReplayTest, AGamePlayedIsKeptAndVerifiesToItsResult)
{
    StartGame();
    PlayToTheEnd(1);
    ASSERT_EQ(form->View.Screen, ScreenTopList);
    const Replay r = ReadReplayFile(LastReplayFile());
    EXPECT_EQ(r.Start.Origin, ReplayNewGame);
    EXPECT_TRUE(r.Result.Finished);
    EXPECT_EQ(r.Result.Score, form->Game.Score);
    EXPECT_EQ(r.Result.Missed, 15);
    const int32_t score = form->Game.Score, caught = form->Game.GradesCaught;
    // Played again from nothing but the file.
    RandSeed(999);
    const ReplayCheck played = CheckReplay(r, form->World());
    EXPECT_EQ(played.Mismatch, "");
    EXPECT_EQ(played.Game.Score, score);
    EXPECT_EQ(played.Game.GradesCaught, caught);
    EXPECT_EQ(played.Played.Ticks, r.Result.Ticks);
    EXPECT_EQ(ReadBytes(TopListFileName).size(), 80u);
}

TEST_F(ReplayTest, AChangedCheckValueNamesItsTick)
{
    StartGame();
    PlayToTheEnd(2);
    Replay r = ReadReplayFile(LastReplayFile());
    ASSERT_GT(r.Result.Ticks, 600u);
    for (ReplayRecord& rec : r.Records)
        if (rec.Type == ReplayRecord::Check && rec.Ticks == 600) rec.Score += 1;
    EXPECT_EQ(CheckReplay(r, form->World()).Mismatch.substr(0, 10), "tick 600: ");
    // Other keys from the middle on change the game from there on.
    Replay k = ReadReplayFile(LastReplayFile());
    for (size_t i = k.Records.size() / 2; i < k.Records.size(); ++i)
        if (k.Records[i].Type == ReplayRecord::Keys) k.Records[i].KeyBits ^= TickUp | TickRight;
    EXPECT_NE(CheckReplay(k, form->World()).Mismatch, "");
}

TEST_F(ReplayTest, TheSoundSettingChangesNoGame)
{
    Bytes replays[2];
    for (int sound = 0; sound < 2; ++sound) {
        form->Settings.SoundOn = sound == 1;
        form->View.CanResume = false;
        // What a new game leaves as it was (and never looks at) alike in both.
        form->Game.ShotX = form->Game.ShotY = form->Game.BlastX = form->Game.BlastY = 0;
        RandSeed(31);
        Key(VK_ESCAPE); // from the top list (or nothing) to the main menu
        form->View.Screen = ScreenMainMenu;
        form->View.MenuItem = 1;
        form->View.CursorY = 68;
        StartGame();
        PlayToTheEnd(3);
        replays[sound] = ReadBytes(LastReplayFile());
    }
    ASSERT_EQ(replays[0].size(), replays[1].size());
    EXPECT_EQ(replays[0], replays[1]);
}

TEST_F(ReplayTest, SuspendsAndASpeedChangedMeanwhileAreRecorded)
{
    StartGame();
    Play(200);
    Key(VK_ESCAPE);
    // Options, speed up by one (from the stored 3), back, continue.
    OnMainMenuEntry(EntryOptions);
    Key(VK_RETURN);
    Keys({VK_DOWN, VK_DOWN, VK_RETURN, VK_ESCAPE});
    OnMainMenuEntry(EntryContinue);
    Key(VK_RETURN);
    ASSERT_EQ(form->Game.Speed, 4);
    Play(100);
    Key(VK_SPACE); // suspended again, the top five shown
    Key(VK_ESCAPE);
    OnMainMenuEntry(EntryContinue);
    Key(VK_RETURN);
    PlayToTheEnd(4);
    const Replay r = ReadReplayFile(LastReplayFile());
    std::vector<uint16_t> resumes;
    for (const ReplayRecord& rec : r.Records)
        if (rec.Type == ReplayRecord::Resume) resumes.push_back(rec.Speed);
    EXPECT_EQ(resumes, (std::vector<uint16_t>{4, 4}));
    EXPECT_EQ(CheckReplay(r, form->World()).Mismatch, "");
}

// The pause key stops the game where it stands: a game paused now and then
// is recorded as the same game unpaused, tick for tick, and verifies.
TEST_F(ReplayTest, PausesLeaveTheRecordedGameAsItWouldBeUnpaused)
{
    Bytes replays[2];
    for (int paused = 0; paused < 2; ++paused) {
        SCOPED_TRACE(paused ? "paused" : "not paused");
        form->View.CanResume = false;
        form->Game.ShotX = form->Game.ShotY = form->Game.BlastX = form->Game.BlastY = 0;
        RandSeed(77);
        Key(VK_ESCAPE);
        form->View.Screen = ScreenMainMenu;
        form->View.MenuItem = 1;
        form->View.CursorY = 68;
        StartGame();
        for (int round = 0; round < 3; ++round) {
            Play(150);
            if (paused) {
                Key('P');
                EXPECT_TRUE(form->View.Paused);
                EXPECT_FALSE(form->Timer.Enabled()) << "the loop stands still";
                // Goes on with P the first time, with any key after.
                Key(round == 0 ? uint16_t('P') : uint16_t('X'));
                EXPECT_FALSE(form->View.Paused);
                EXPECT_EQ(form->View.Screen, ScreenPlaying);
            }
            Tick(); // nothing held: the keys held over a pause are let go
        }
        PlayToTheEnd(5);
        ASSERT_EQ(form->View.Screen, ScreenTopList);
        replays[paused] = ReadBytes(LastReplayFile());
        EXPECT_EQ(CheckReplay(ReadReplayFile(LastReplayFile()), form->World()).Mismatch, "");
    }
    EXPECT_EQ(replays[0], replays[1]);
}

TEST_F(ReplayTest, AReplayResumedDuringABlastShowsTheFramesOfTheLiveGame)
{
    // A frame less its frame rate and the band of the replay's mark, which
    // differ between a game and its replay by design.
    auto shown = [&] {
        Frame frame = Grab();
        for (int y : {0, 336}) std::fill(frame.begin() + y * 640, frame.begin() + (y + 36) * 640, uint16_t(0));
        return frame;
    };
    StartGame();
    uint32_t ticks = 0;
    // The rocket under the grade, firing, until a blast is on its third frame.
    while (ticks < 5000 && form->View.Screen == ScreenPlaying && form->Game.BlastFrame != 3) {
        const GameState& g = form->Game;
        const int rocket = g.PlayerX + form->LidiList.Items(g.StudentIndex).Width() / 2;
        const int grade = g.TeacherX + form->ZnamkaList.Items(g.GradeIndex).Width() / 2;
        Hold(VK_LEFT, rocket > grade + 6);
        Hold(VK_RIGHT, rocket < grade - 6);
        Hold(VK_UP, ticks % 2 == 1); // let go first: the key that started the game does not fire
        Tick();
        ++ticks;
    }
    ASSERT_EQ(form->Game.BlastFrame, 3);
    KeyState.fill(false);
    Key(VK_ESCAPE);
    OnMainMenuEntry(EntryContinue);
    Key(VK_RETURN);
    ASSERT_EQ(form->View.Screen, ScreenPlaying);
    std::map<uint32_t, Frame> live;
    for (int i = 0; i < 8; ++i) {
        Tick();
        live[++ticks] = shown();
    }
    ASSERT_NE(live.begin()->second, live.rbegin()->second);
    Key(VK_ESCAPE);
    form->Replays.FinishRecording(form->Game);
    form->Replays.KeepAsLast(form->TopList);
    const Replay replay = ReadReplayFile(LastReplayFile());
    ASSERT_EQ(replay.Result.Ticks, ticks);

    form->WatchReplay(replay, ReplayPlay::BackToMainMenu, false);
    size_t compared = 0;
    while (form->Replays.Playing() && form->Replays.Played().Ticks < ticks) {
        Tick();
        const auto at = live.find(form->Replays.Played().Ticks);
        if (at == live.end()) continue;
        EXPECT_EQ(Differences(shown(), at->second), "") << "tick " << at->first;
        ++compared;
    }
    EXPECT_EQ(compared, live.size());
}

TEST_F(ReplayTest, ALoadedGameIsRecordedFromTheLoadedState)
{
    StartGame();
    Play(300);
    Key(VK_ESCAPE);
    OnMainMenuEntry(EntrySave);
    Key(VK_RETURN);
    const int32_t score = form->Game.Score;
    OnMainMenuEntry(EntryLoad);
    Key(VK_RETURN);
    ASSERT_EQ(form->View.Screen, ScreenPlaying);
    PlayToTheEnd(5);
    const Replay r = ReadReplayFile(LastReplayFile());
    EXPECT_EQ(r.Start.Origin, ReplayLoadedGame);
    EXPECT_EQ(r.Start.Score, score);
    EXPECT_EQ(CheckReplay(r, form->World()).Mismatch, "");
}

// A top-five entry of the student's, with an average of 1.5.
TopListEntry Entry(uint16_t student, int32_t score)
{
    TopListEntry e{};
    e.StudentIndex = student;
    e.Score = score;
    e.Average = 1.5;
    return e;
}

TEST_F(ReplayTest, KeepsTheLastGameAndOneReplayPerTopFiveEntry)
{
    const auto entry = Entry;
    const TTopList before = {entry(1, 500), entry(2, 400), entry(3, 300), entry(4, 200), entry(5, 100)};
    // Each of the five kept by the game, the fifth with other bytes.
    for (const TopListEntry& e : before) KeepEntryReplay(e.Score == 100 ? Bytes{5} : kPinned, e);
    const TopListEntry mine = entry(7, 350);
    const TTopList after = {before[0], before[1], mine, before[2], before[3]};
    KeepEntryReplay(kPinned, mine);
    KeepLastReplay(kPinned);
    SweepReplays(after);
    std::vector<std::string> expected = {LastReplayFile()};
    for (const TopListEntry& e : after) expected.push_back(ReplayFileOfEntry(e));
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> kept;
    for (const std::string& name : FolderEntries("replays")) kept.push_back("replays/" + name);
    EXPECT_EQ(kept, expected) << "the fifth entry's replay goes with it";
    EXPECT_EQ(ReadBytes(ReplayFileOfEntry(mine)), kPinned);
    EXPECT_EQ(ReadBytes(LastReplayFile()), kPinned);
    // A game below all five is only the last one.
    KeepLastReplay(kPinned);
    SweepReplays(after);
    EXPECT_EQ(FolderEntries("replays").size(), 6u);
}

// A symbolic link put in the place of a replay of the game's, of an entry
// no longer in the top five, is the player's: the sweep leaves it and what it
// points to.
TEST_F(ReplayFile, ALinkNamedLikeAKeptReplayStays)
{
    TopListEntry gone{};
    gone.StudentIndex = 3;
    gone.Score = 100;
    KeepEntryReplay(kPinned, gone);
    WriteBytes("mine.rpl", kPinned);
    const std::string link = ReplayFileOfEntry(gone);
    std::filesystem::remove(link);
    std::filesystem::create_symlink("../mine.rpl", link);
    KeepLastReplay(kPinned);
    SweepReplays(TTopList{});
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0) << link << " was removed";
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadBytes("mine.rpl"), kPinned);
    EXPECT_EQ(ReadBytes(LastReplayFile()), kPinned);
}

// The game removes what it made in this folder, and nothing else of any name:
// a friend's replay under a name the game gives, a player's copy put back
// under its old name after the game removed it, or one of the game's own
// files that the player wrote over.
TEST_F(ReplayTest, OnlyReplaysThatTheGameMadeHereAreRemoved)
{
    const auto entry = Entry;
    TTopList list = {entry(1, 500), entry(2, 400), entry(3, 300), entry(4, 200), entry(5, 100)};
    for (const TopListEntry& e : list) KeepEntryReplay(kPinned, e);
    const TopListEntry friends = entry(9, 999), copied = list[4], overwritten = list[3];
    WriteBytes(ReplayFileOfEntry(friends), kPinned);
    // The fifth entry leaves, and its replay with it; the player puts back a copy.
    list[4] = entry(6, 150);
    SweepReplays(list);
    ASSERT_FALSE(std::filesystem::exists(ReplayFileOfEntry(copied)));
    WriteBytes(ReplayFileOfEntry(copied), kPinned);
    WriteBytes(ReplayFileOfEntry(overwritten), {1, 2, 3});
    // The next game's end: both leave the list.
    list[3] = entry(7, 160);
    KeepLastReplay(kPinned);
    SweepReplays(list);
    EXPECT_EQ(ReadBytes(ReplayFileOfEntry(friends)), kPinned);
    EXPECT_EQ(ReadBytes(ReplayFileOfEntry(copied)), kPinned);
    EXPECT_EQ(ReadBytes(ReplayFileOfEntry(overwritten)), (Bytes{1, 2, 3}));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::filesystem::exists(ReplayFileOfEntry(list[size_t(i)]))) << i;
    // A record that cannot be read makes nothing the game's.
    WriteBytes("replays.sav", {1, 2, 3});
    list[0] = entry(8, 170);
    SweepReplays(list);
    EXPECT_TRUE(std::filesystem::exists(ReplayFileOfEntry(entry(1, 500))));
}

// A whole game to its end, as the player plays it, beside a friend's replays
// under names the game gives its own.
TEST_F(ReplayTest, AFriendsReplaysInTheFolderStayThroughAGamesEnd)
{
    TTopList low{};
    for (size_t i = 0; i < low.size(); ++i) {
        low[i].StudentIndex = uint16_t(i);
        low[i].Score = -1000000 - int32_t(i);
    }
    WriteTopList(TopListFileName, low);
    std::filesystem::create_directory("replays");
    for (const TopListEntry& e : low) WriteBytes(ReplayFileOfEntry(e), kPinned);
    StartGame();
    PlayToTheEnd(12);
    ASSERT_EQ(form->View.Screen, ScreenTopList);
    ASSERT_GT(form->View.EnteredRow, 0);
    for (const TopListEntry& e : low)
        EXPECT_EQ(ReadBytes(ReplayFileOfEntry(e)), kPinned) << "the friend's replay of score " << e.Score;
    EXPECT_TRUE(std::filesystem::exists(LastReplayFile()));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A replay not kept is said once a run, over the top list, with the file it
// concerns; the game goes on as ever.
TEST_F(ReplayTest, AReplayNotKeptIsSaidOnceWithItsFile)
{
    const std::string here = std::filesystem::current_path().string();
    const std::string refused = "No replay is kept: replays is a link, or no folder.\n" + here + "/replays";
    struct Case {
        const char* name;
        const char* language;
        std::function<void()> prepare;
        std::string box;
    } cases[] = {
        {"a link in the folder's place", "en",
         [] {
             std::filesystem::create_directory("elsewhere");
             std::filesystem::create_symlink("elsewhere", "replays");
         },
         refused},
        {"a file in the folder's place", "en", [] { WriteBytes("replays", {0}); }, refused},
        {"a file in the folder's place, in Czech", "cs", [] { WriteBytes("replays", {0}); },
         "Záznamy her se neukládají: replays je odkaz, nebo není složka.\n" + here + "/replays"},
        {"a folder that takes no file", "en", [] { std::filesystem::create_directory("replays"); },
         "The replay was not kept: File access denied.\n" + here + "/replays/last.rpl"},
        {"a folder that takes no file, in Czech", "cs", [] { std::filesystem::create_directory("replays"); },
         "Záznam hry nebyl uložen: File access denied.\n" + here + "/replays/last.rpl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const InLanguage language(c.language);
        form.reset();
        errors.clear();
        std::error_code ignored;
        std::filesystem::remove_all("replays", ignored);
        c.prepare();
        ImmutableFlag flag("replays"); // even root cannot write into it
        if (IsOwnFolder("replays") && !flag.Set()) continue; // the file system refuses the flag
        form = std::make_unique<TForm1>(*app);
        Create();
        testing::internal::CaptureStderr();
        for (unsigned seed : {13u, 14u}) {
            if (form->View.Screen != ScreenMainMenu) Key(VK_ESCAPE);
            StartGame();
            PlayToTheEnd(seed);
            EXPECT_EQ(form->View.Screen, ScreenTopList);
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(errors, std::vector<std::string>{c.box});
        EXPECT_NE(said.find(c.box.substr(c.box.find('\n') + 1)), std::string::npos) << said;
        Key(VK_ESCAPE);
        EXPECT_EQ(form->View.Screen, ScreenMainMenu);
    }
    EXPECT_EQ(FolderEntries("elsewhere"), std::vector<std::string>{});
}

// ---- a kill at each step of a game's end ----

// The file replacement at which the child dies (counted from 1), or 0.
int dieAtReplace = 0;
int replacesSeen = 0;
std::string replaceSteps; // of a whole game's end: "<path> <0|1>" a line

void CountReplace(const std::string& path, bool replaced)
{
    ++replacesSeen;
    replaceSteps += path + (replaced ? " 1\n" : " 0\n");
    if (replacesSeen == dieAtReplace) kill(getpid(), SIGKILL);
}

TEST_F(ReplayTest, KilledAtEveryStepOfAGamesEndEveryEntryHasItsReplayAndTheNextStartLeavesNoOrphan)
{
    // A top five that the game enters, each entry with the game's own replay,
    // and a friend's replay under a name the game gives.
    TTopList low{};
    for (size_t i = 0; i < low.size(); ++i) {
        low[i].StudentIndex = uint16_t(i);
        low[i].Score = -1000000 - int32_t(i);
    }
    TopListEntry friends{};
    friends.Score = 77;
    auto prepare = [&] {
        std::filesystem::remove_all("replays");
        std::remove("replays.sav");
        WriteTopList(TopListFileName, low);
        for (const TopListEntry& e : low) KeepEntryReplay({1}, e);
        WriteBytes(ReplayFileOfEntry(friends), {2});
    };
    auto endAGame = [&] {
        SetReplaceHook(CountReplace);
        StartGame();
        PlayToTheEnd(12);
        SetReplaceHook(nullptr);
    };
    // The steps, as a child that plays the game to its end sees them.
    prepare();
    const std::string steps = InChild([&] {
        endAGame();
        return replaceSteps;
    });
    // The record, the entry's replay, the top list, the last replay, the
    // replay of the entry that left, the record: each before and after.
    ASSERT_EQ(std::count(steps.begin(), steps.end(), '\n'), 12) << steps;

    for (int step = 1; step <= 12; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step) + " of\n" + steps);
        prepare();
        const pid_t child = fork();
        if (child == 0) {
            dieAtReplace = step;
            endAGame();
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child lived on, status " << status;
        TTopList list{};
        ReadTopList(TopListFileName, list);
        for (const TopListEntry& e : list)
            EXPECT_TRUE(std::filesystem::exists(ReplayFileOfEntry(e)))
                << "an entry of score " << e.Score << " without its replay";
        // The next start, as the program begins: the replays folder holds
        // the list's replays, the last game's, and the friend's.
        RecoverSavedGame(true);
        SweepReplays();
        std::set<std::string> expected = {ReplayFileOfEntry(friends)};
        for (const TopListEntry& e : list) expected.insert(ReplayFileOfEntry(e));
        if (std::filesystem::exists(LastReplayFile())) expected.insert(LastReplayFile());
        std::set<std::string> there;
        for (const std::string& name : FolderEntries("replays")) there.insert("replays/" + name);
        EXPECT_EQ(there, expected);
        EXPECT_EQ(ReadBytes(ReplayFileOfEntry(friends)), Bytes{2});
    }
}

TEST_F(ReplayTest, AFocusLossNeitherPausesAWatchedReplayNorTheDemo)
{
    for (bool demo : {false, true}) {
        SCOPED_TRACE(demo ? "the demo" : "a replay");
        form->WatchReplay(DemoReplay(), ReplayPlay::BackToMainMenu, demo);
        Tick(10);
        ASSERT_TRUE(form->Replays.Playing());
        const uint32_t ticks = form->Replays.Played().Ticks;
        form->OnDeactivate();
        EXPECT_FALSE(form->View.Paused);
        EXPECT_TRUE(form->Timer.Enabled());
        Tick(10);
        EXPECT_GT(form->Replays.Played().Ticks, ticks);
        Key(VK_ESCAPE);
        EXPECT_FALSE(form->Replays.Playing());
        EXPECT_FALSE(form->View.Paused);
        EXPECT_EQ(form->View.Screen, ScreenMainMenu);
    }
}

// A kept replay that cannot be watched: its box names the file on its second
// line, and the top five stays.
TEST_F(ReplayTest, ADamagedKeptReplayNamesItsFile)
{
    TTopList low{};
    for (TopListEntry& e : low) e.Score = -1000000;
    WriteTopList(TopListFileName, low);
    StartGame();
    PlayToTheEnd(7);
    ASSERT_EQ(form->View.EnteredRow, 1);
    const std::string here = std::filesystem::current_path().string();
    struct Case {
        uint16_t key;
        std::string file;
        Bytes bytes;
        const char* message;
    } cases[] = {
        {'1', ReplayFileOfEntry(form->TopList[0]), {'h', 'e', 'l', 'l', 'o'}, "not a replay of Brelovka."},
        {'0', LastReplayFile(), Bytes(kPinned.begin(), kPinned.begin() + 9), "the replay is cut short in its header."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        errors.clear();
        WriteBytes(c.file, c.bytes);
        Key(c.key);
        EXPECT_EQ(errors, std::vector<std::string>{std::string(c.message) + "\n" + here + "/" + c.file});
        EXPECT_EQ(form->View.Screen, ScreenTopList);
    }
}

TEST_F(ReplayTest, AFullDiskCostsOnlyTheReplay)
{
    const InLanguage english("en");
    // Room for the top list and the record, none for a replay.
    StartGame();
    signal(SIGXFSZ, SIG_IGN); // as the program does at start
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limit = old;
    limit.rlim_cur = 200;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    PlayToTheEnd(6);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(form->View.Screen, ScreenTopList);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].substr(0, errors[0].find('\n')), "The replay was not kept: Disk full.");
    EXPECT_NE(errors[0].find("\n" + std::filesystem::current_path().string() + "/replays/"), std::string::npos)
        << errors[0];
    EXPECT_FALSE(std::filesystem::exists(LastReplayFile()));
}

TEST_F(ReplayTest, WatchingATopFiveEntryChangesNoFileAndNoSuspendedGame)
{
    // A top five that any game enters.
    TTopList low{};
    for (TopListEntry& e : low) e.Score = -1000000;
    WriteTopList(TopListFileName, low);
    StartGame();
    PlayToTheEnd(7);
    // A game of the top five, and a suspended game.
    Key(VK_ESCAPE);
    StartGame();
    Play(150);
    Key(VK_SPACE);
    ASSERT_EQ(form->View.Screen, ScreenTopList);
    ASSERT_TRUE(form->View.CanResume);
    int entry = -1;
    for (int i = 0; i < 5; ++i)
        if (std::filesystem::exists(ReplayFileOfEntry(form->TopList[size_t(i)]))) entry = i;
    ASSERT_GE(entry, 0) << "the first game is not in the top five";
    const auto files = Files();
    const Replay suspended = [&] {
        Replay r;
        r.Start.PlayerX = form->Game.PlayerX;
        r.Start.Score = form->Game.Score;
        r.Start.GradeY = form->Game.GradeY;
        r.Start.Speed = form->Game.Speed;
        r.Start.Generator = GameGenerator().State();
        return r;
    }();

    Key(uint16_t('1' + entry));
    ASSERT_EQ(form->View.Screen, ScreenPlaying);
    Tick(100);
    Key(VK_SPACE); // four times as fast
    Tick(100);
    Key(VK_DOWN); // nothing
    Key(VK_ESCAPE);
    EXPECT_EQ(form->View.Screen, ScreenTopList);
    EXPECT_EQ(Files(), files);
    EXPECT_TRUE(form->View.CanResume);
    EXPECT_FALSE(form->Timer.Enabled());
    EXPECT_EQ(form->Game.PlayerX, suspended.Start.PlayerX);
    EXPECT_EQ(form->Game.Score, suspended.Start.Score);
    EXPECT_EQ(form->Game.GradeY, suspended.Start.GradeY);
    EXPECT_EQ(form->Game.Speed, suspended.Start.Speed);
    EXPECT_EQ(GameGenerator().State().State, suspended.Start.Generator.State);
    EXPECT_EQ(GameGenerator().State().Stream, suspended.Start.Generator.Stream);
    EXPECT_EQ(GameGenerator().State().Draws, suspended.Start.Generator.Draws);
    // Watched to its end, it comes back by itself.
    Key(uint16_t('1' + entry));
    Tick(200000 / 60);
    for (int i = 0; i < 100000 && form->View.Screen == ScreenPlaying; ++i) Tick();
    EXPECT_EQ(form->View.Screen, ScreenTopList);
    EXPECT_EQ(Files(), files);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ReplayTest, TheDemoComesAfterThirtyIdleSecondsAndAnyKeyEndsIt)
{
    StartGame();
    Play(100);
    Key(VK_ESCAPE); // a suspended game on the main menu
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_UP);
    const auto files = Files();
    const int32_t score = form->Game.Score, playerX = form->Game.PlayerX;
    auto wait = [&](int seconds) {
        for (int s = 0; s < seconds; ++s) {
            clock.AdvanceMs(1000);
            form->PollTimers(clock.NowMs());
        }
    };
    wait(29);
    EXPECT_FALSE(form->Replays.ShowingDemo());
    // A key starts the count again.
    Key(VK_DOWN);
    Key(VK_UP);
    wait(28);
    EXPECT_FALSE(form->Replays.ShowingDemo());
    // Time in a modal box (the loop held) counts for one look only, 1.5 s.
    clock.AdvanceMs(60000);
    form->PollTimers(clock.NowMs());
    EXPECT_FALSE(form->Replays.ShowingDemo());
    wait(1);
    ASSERT_TRUE(form->Replays.ShowingDemo());
    EXPECT_EQ(form->View.Screen, ScreenPlaying);
    const int launches = Requests(form->GameWave, 0, 14);
    Tick(600);
    EXPECT_EQ(Requests(form->GameWave, 0, 14), launches) << "the demo is silent";
    Key(VK_RETURN); // back, and nothing else: not the entry under the cursor
    EXPECT_FALSE(form->Replays.ShowingDemo());
    EXPECT_EQ(form->View.Screen, ScreenMainMenu);
    EXPECT_EQ(form->View.MenuItem, 2);
    EXPECT_TRUE(form->View.CanResume);
    EXPECT_EQ(form->Game.Score, score);
    EXPECT_EQ(form->Game.PlayerX, playerX);
    EXPECT_EQ(Files(), files);
    // Switched off, it never comes.
    form->Demo.On = false;
    wait(60);
    EXPECT_FALSE(form->Replays.ShowingDemo());
}

TEST_F(ReplayTest, TheEndToEndTestsShortenTheIdleTimeBeforeTheDemo)
{
    struct Variable {
        explicit Variable(const char* value) { setenv("BRELOVKA_TEST_DEMO_IDLE_MS", value, 1); }
        ~Variable() { unsetenv("BRELOVKA_TEST_DEMO_IDLE_MS"); }
    };
    // After so many idle seconds on the main menu the demo is on: 30 unless
    // the variable holds a number of milliseconds.
    const struct {
        const char* value;
        int seconds;
    } cases[] = {{"3000", 3}, {"1000", 1}, {"", 30}, {"3 s", 30}, {"-1", 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Variable variable(c.value);
        Key(VK_DOWN); // ends the demo of the case before; a key starts the count again
        Key(VK_UP);
        ASSERT_EQ(form->View.Screen, ScreenMainMenu);
        for (int s = 1; s < c.seconds; ++s) {
            clock.AdvanceMs(1000);
            form->PollTimers(clock.NowMs());
        }
        EXPECT_FALSE(form->Replays.ShowingDemo());
        clock.AdvanceMs(1000);
        form->PollTimers(clock.NowMs());
        EXPECT_TRUE(form->Replays.ShowingDemo());
    }
}

TEST_F(ReplayTest, TheDemoAndAWatchedReplayAreMarkedAndAGameIsNot)
{
    form->WatchReplay(DemoReplay(), ReplayPlay::BackToMainMenu, true);
    Tick();
    EXPECT_EQ(MarkBand("DEMO"), "");
    Key(VK_ESCAPE);
    ASSERT_EQ(form->View.Screen, ScreenMainMenu);
    StartGame();
    Tick();
    EXPECT_EQ(MarkBand(""), "") << "a game";
    PlayToTheEnd(3);
    ASSERT_EQ(form->View.Screen, ScreenTopList);
    Key('0');
    ASSERT_EQ(form->View.Screen, ScreenPlaying);
    Tick();
    EXPECT_EQ(MarkBand("ZÁZNAM"), "");
    Key(VK_SPACE);
    Tick();
    EXPECT_EQ(MarkBand("ZÁZNAM   4x"), "") << "four times as fast";
    Key(VK_SPACE);
    Tick();
    EXPECT_EQ(MarkBand("ZÁZNAM"), "") << "at its pace again";
    Key(VK_ESCAPE);
    EXPECT_EQ(form->View.Screen, ScreenTopList);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ReplayTest, KeyZeroWatchesTheLastGameAlsoWhenItDidNotEnterTheTopFive)
{
    TTopList high{};
    for (TopListEntry& e : high) e.Score = 2000000000;
    WriteTopList(TopListFileName, high);
    StartGame();
    PlayToTheEnd(5);
    ASSERT_EQ(form->View.Screen, ScreenTopList);
    ASSERT_EQ(form->View.EnteredRow, 0);
    Key('1');
    EXPECT_EQ(form->View.Screen, ScreenTopList) << "entry 1 has no replay";
    Key('0');
    EXPECT_EQ(form->View.Screen, ScreenPlaying);
    EXPECT_EQ(form->Replays.Mark(), "ZÁZNAM");
    Key(VK_ESCAPE);
    EXPECT_EQ(form->View.Screen, ScreenTopList);
    EXPECT_TRUE(errors.empty());
}

TEST(ReplayNames, ExportedNames)
{
    const struct {
        uint16_t student;
        int32_t score;
        const char* name;
    } cases[] = {
        {6, 14300, "brelovka-2027-01-02-zak-07-14300.rpl"},
        {0, 0, "brelovka-2027-01-02-zak-01-0.rpl"},
        {19, -750, "brelovka-2027-01-02-zak-20--750.rpl"},
        {9, 2147483647, "brelovka-2027-01-02-zak-10-2147483647.rpl"},
    };
    for (const auto& c : cases) EXPECT_EQ(ExportedReplayName("2027-01-02", c.student, c.score), c.name);
}

// Shift and an entry's key on the top five: the entry's replay copied into
// replays/ under the player's name for it, said on the screen, and left
// there when the game's own replay of the entry goes.
TEST_F(ReplayTest, ShiftAndAnEntrysKeyCopiesItsReplayForThePlayer)
{
    TTopList low{};
    for (TopListEntry& e : low) e.Score = -2000000000;
    WriteTopList(TopListFileName, low);
    StartGame();
    PlayToTheEnd(5);
    ASSERT_EQ(form->View.Screen, ScreenTopList);
    ASSERT_EQ(form->View.EnteredRow, 1);
    const TopListEntry entry = form->TopList[0];
    const Bytes kept = ReadBytes(ReplayFileOfEntry(entry));
    char score[16];
    std::snprintf(score, sizeof score, "%d", int(entry.Score));
    char student[8];
    std::snprintf(student, sizeof student, "%02d", entry.StudentIndex + 1);
    const std::string copy = "replays/brelovka-" + TodaysDate() + "-zak-" + student + "-" + score + ".rpl";
    Key('1', ssShift);
    EXPECT_EQ(form->View.Screen, ScreenTopList) << "Shift+1 watches nothing";
    EXPECT_EQ(form->Replays.Mark(), "");
    EXPECT_EQ(ReadBytes(copy), kept);
    Key('0', ssShift);
    EXPECT_EQ(ReadBytes(copy), ReadBytes(LastReplayFile())) << "the last game is the same game";
    EXPECT_TRUE(errors.empty());
    // The entry leaves the top five: the game's replay of it goes, the copy stays.
    TTopList high{};
    for (TopListEntry& e : high) e.Score = 2000000000;
    SweepReplays(high);
    EXPECT_FALSE(ReplayKept(ReplayFileOfEntry(entry)));
    EXPECT_EQ(ReadBytes(copy), kept);
    // A damaged replay is not copied.
    WriteBytes(LastReplayFile(), Bytes{'B', 'R'});
    std::filesystem::remove(copy);
    Key('0', ssShift);
    EXPECT_FALSE(ReplayKept(copy));
    EXPECT_FALSE(errors.empty()) << "the damaged replay is said";
}

// --replay: the game's framed window, and at the end the last frame with a
// notice until a key, which closes the window.
TEST_F(ReplayTest, WatchedAloneTheReplayShowsItsEndUntilAKey)
{
    StartGame();
    PlayToTheEnd(2);
    const Replay replay = ReadReplayFile(LastReplayFile());
    form->SetFullScreen(true); // a frameless window before, as it is made for the replay
    ASSERT_EQ(form->BorderStyle(), bsNone);
    form->WatchAlone(replay);
    EXPECT_EQ(form->BorderStyle(), bsDialog);
    Key(VK_SPACE);
    for (int i = 0; i < 100000 && !form->Replays.WaitingAfterReplay(); ++i) Tick();
    ASSERT_TRUE(form->Replays.WaitingAfterReplay());
    EXPECT_EQ(form->Game.Score, replay.Result.Score);
    Tick(300);
    EXPECT_FALSE(form->Closed()) << "the end waits for a key";
    int yellow = 0;
    for (int y = 96; y < 122; ++y)
        for (int x = 220; x < 440; ++x) yellow += Pixel(x, y) == Rgb(255, 255, 0);
    EXPECT_GE(yellow, 100) << "the notice";
    Key(VK_DOWN);
    EXPECT_TRUE(form->Closed());
    EXPECT_TRUE(errors.empty());
}

TEST_F(ReplayTest, TheBundledDemoIsAFinishedGameOfAFewMinutes)
{
    const Replay demo = DemoReplay();
    EXPECT_TRUE(demo.Result.Finished);
    EXPECT_GE(demo.Result.Ticks, 2u * 60 * 60);
    EXPECT_LE(demo.Result.Ticks, 6u * 60 * 60);
    EXPECT_EQ(CheckReplay(demo, form->World()).Mismatch, "");
}

} // namespace
