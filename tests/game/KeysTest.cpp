// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard: menu sounds, the menu cursors, the carousel, the options,
// suspending and continuing a game, the top list, the display mode and closing.
#include "GameFixture.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every test follows one pattern: write the settings files a row needs, call Create(), set the
// form's fields directly, send keys, then compare fields, files, sound counters or the painted
// picture. The helpers here supply the common starting states and the comparisons. Files that
// decide how the program starts must be written before Create(), while files written after it show
// what a key reads again.
class KeysTest : public GameTest {
protected:
    // Puts a menu screen up with the cursor on `item` at `cursorY`.
    void OnScreen(int8_t screen, int8_t item = 1, int32_t cursorY = 68)
    {
        // Only these three fields are set and nothing is painted, so a test that looks at the
        // picture must paint first or send a key. The item and the height have to agree: main menu
        // rows lie at 68 + 32 * (item - 1), options rows at 145 + 36 * (item - 1) and student
        // choice rows at 332 + 32 * (item - 1). The defaults fit the main menu's first entry.
        form->View.Screen = screen;
        form->View.MenuItem = item;
        form->View.CursorY = cursorY;
    }

    // Klik() and Select() return running totals since the form was created. A test that sends
    // several keys takes the value before a key and compares the difference, or accounts for the
    // earlier keys in the number it expects.
    int Klik() { return form->MenuWave.Items(0).PlayRequests(); }
    int Select() { return form->MenuWave.Items(1).PlayRequests(); }

    // This is the display as it is now, which can differ from Settings.FullScreenOn: Alt+Enter
    // changes the display alone, while the options entry changes both.
    bool FullScreenDisplay() { return form->FullScreenWindow(); }

    // Every field of a game, by name; the menu fields (Screen, MenuItem,
    // CursorY, CanResume) are left out, since suspending and continuing move them.
    using Snapshot = GameFieldTexts;
    // The result is a list of name and text pairs in a fixed order, so two snapshots can be
    // compared by position. The two settings go in as their raw bytes rather than as true or
    // false, so a change from 7 to 1 would show although both count as on.
    Snapshot GameState()
    {
        const TForm1& f = *form;
        Snapshot s = GameFields(f.Game);
        s.push_back({"SoundOn", std::to_string(f.Settings.SoundOn.Byte)});
        s.push_back({"FullScreenOn", std::to_string(f.Settings.FullScreenOn.Byte)});
        for (int n = 0; n < 5; ++n) s.push_back({"Carousel " + std::to_string(n + 1), std::to_string(f.View.Carousel[n])});
        return s;
    }
    void ExpectSameGame(const Snapshot& before)
    {
        Snapshot now = GameState();
        // The sizes must agree before the loop, which indexes both lists with the same counter. A
        // failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_EQ(now.size(), before.size());
        for (size_t i = 0; i < now.size(); ++i) EXPECT_EQ(now[i].second, before[i].second) << now[i].first;
    }

    // A game with every counter away from its start value, nothing moving
    // into anything else for a few ticks.
    void MidGame()
    {
        // The sum, the count and the average belong together: 30 / 12 gives the 2.5 set below. A
        // change to one of them needs the others changed too.
        form->Game.GradeSum = 30;
        form->Game.GradesCaught = 12;
        form->Game.GradeY = 60;
        form->Game.TeacherX = 100;
        form->Game.GradeIndex = 3;
        form->Game.PlayerX = 400;
        // The rocket at x 520 is far from the teacher at 100 and the student at 400, which lets a
        // test tick the game and predict plain movement.
        form->Game.ShotFlying = true;
        form->Game.ShotX = 520;
        form->Game.ShotY = 300;
        form->Game.BlastX = 77;
        form->Game.BlastY = 88;
        form->Game.BlastFrame = -1;
        form->Game.FivesCaught = 2;
        form->Game.Missed = 4;
        form->Game.Speed = 7; // raised in this game; the settings file says 3
        form->Game.ShotDown = 3;
        form->Game.Average = 2.5;
        form->Game.Score = -150;
    }

    void ExpectMainMenu()
    {
        EXPECT_EQ(form->View.Screen, ScreenMainMenu);
        EXPECT_EQ(form->View.MenuItem, 1);
        EXPECT_EQ(form->View.CursorY, 68);
    }

    // A top list unlike the one the fixture starts with.
    static TTopList OtherTopList()
    {
        // The scores run 900, 800, 700, 600, 500 and the students 0 to 4. The first score differs
        // both from an emptied list's 0 and from the 25000 of the fixture's own list, so one look
        // at entry 1 tells which list was read.
        TTopList list{};
        for (int n = 0; n < 5; ++n) {
            list[size_t(n)].StudentIndex = uint16_t(n);
            list[size_t(n)].Score = 900 - 100 * n;
            list[size_t(n)].Average = 4.5;
        }
        return list;
    }
    static void ExpectTopList(const TTopList& actual, const TTopList& expected)
    {
        for (size_t n = 0; n < 5; ++n) {
            SCOPED_TRACE(testing::Message() << "entry " << n + 1);
            EXPECT_EQ(actual[n].StudentIndex, expected[n].StudentIndex);
            EXPECT_EQ(actual[n].Score, expected[n].Score);
            EXPECT_EQ(actual[n].Average, expected[n].Average);
        }
    }
};

// The table gives, for each key, how much each of the two menu sound counters must grow. The zeros
// matter as much as the ones: Enter on load or continue with nothing there stays silent, and so do
// menu keys during a game.
TEST_F(KeysTest, MenuSounds)
{
    WriteBytes("presetb.sav", {0, 1}); // sound on, also when the options read it again
    Create();
    // With the sound off the rows expecting 0 would pass without testing anything, so the test
    // stops here in that case.
    ASSERT_TRUE(form->Settings.SoundOn);
    struct Case {
        const char* name;
        int8_t screen, item;
        uint16_t key;
        int klik, select;
    } cases[] = {
        {"start-up, Down", ScreenStartUp, 1, VK_DOWN, 1, 0},
        {"main menu, Down", ScreenMainMenu, 1, VK_DOWN, 1, 0},
        {"main menu, Enter on the student choice", ScreenMainMenu, 1, VK_RETURN, 0, 1},
        {"main menu, Enter on load", ScreenMainMenu, 2, VK_RETURN, 0, 0},
        {"main menu, Enter on save with nothing to save", ScreenMainMenu, 3, VK_RETURN, 0, 1},
        {"main menu, Enter on continue with nothing to continue", ScreenMainMenu, 6, VK_RETURN, 0, 0},
        {"student choice, Left", ScreenStudentChoice, 1, VK_LEFT, 1, 0},
        {"student choice, Enter on back", ScreenStudentChoice, 2, VK_RETURN, 0, 1},
        {"options, Up", ScreenOptions, 1, VK_UP, 1, 0},
        {"options, Enter on the speed", ScreenOptions, 3, VK_RETURN, 0, 1},
        {"top list, Enter", ScreenTopList, 1, VK_RETURN, 0, 1},
        {"top list, Enter after continuing from entry 6", ScreenTopList, 6, VK_RETURN, 0, 0},
        {"author, Right", ScreenAuthor, 5, VK_RIGHT, 1, 0},
        {"playing, Down", ScreenPlaying, 1, VK_DOWN, 0, 0},
        {"playing, Enter", ScreenPlaying, 1, VK_RETURN, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The options have their own first row and spacing, so entry 3 gives 145 + 72 = 217, while
        // entry 6 elsewhere gives 68 + 160 = 228. The student choice gets a main menu height here,
        // which has no bearing on the sounds counted.
        OnScreen(c.screen, c.item, c.screen == ScreenOptions ? 145 + 36 * (c.item - 1) : 68 + 32 * (c.item - 1));
        // The save and continue rows are about having no suspended game, so the flag is cleared
        // for each row whatever the rows before it did.
        form->View.CanResume = false;
        const int klik = Klik(), select = Select();
        Key(c.key);
        EXPECT_EQ(Klik() - klik, c.klik);
        EXPECT_EQ(Select() - select, c.select);
        // The options read the settings file again, so the sound could be switched off on the way,
        // and the rows that follow would then count nothing.
        EXPECT_TRUE(form->Settings.SoundOn);
    }
    EXPECT_EQ(Requests(form->GameWave, 0, 14), 0);
}

// The first Enter opens the student choice with the select sound. The second starts the game, and
// there the greeting takes that sound's place, so the select total stays at 1 instead of reaching
// 2.
TEST_F(KeysTest, NewGameGreetsInsteadOfTheSelectSound)
{
    WriteBytes("presetb.sav", {0, 1});
    Create();
    Key(VK_RETURN); // main menu entry 1
    ASSERT_EQ(form->View.Screen, ScreenStudentChoice);
    EXPECT_EQ(Select(), 1);
    Key(VK_RETURN); // student choice entry 1: a new game, which greets
    ASSERT_EQ(form->View.Screen, ScreenPlaying);
    EXPECT_EQ(Select(), 1);
    EXPECT_EQ(Klik(), 0);
    // The greeting may be whichever of the game sounds 0 to 3, so the test asks for one request
    // among the four together and none among the rest.
    EXPECT_EQ(Requests(form->GameWave, 0, 3), 1);
    EXPECT_EQ(Requests(form->GameWave, 4, 14), 0);
}

// The entry and the cursor height must wrap together. On the main menu, Down on entry 7 at 260
// gives entry 1 at 68, not 260 + 32 = 292, and Up on entry 1 gives entry 7 at 68 + 6 * 32 = 260.
// The middle rows check the plain step.
TEST_F(KeysTest, CursorWrapsAroundEachMenu)
{
    Create();
    struct Case {
        const char* name;
        int8_t screen, item;
        int32_t y;
        uint16_t key;
        int8_t toItem;
        int32_t toY;
    } cases[] = {
        {"main menu, Down on the last entry", ScreenMainMenu, 7, 260, VK_DOWN, 1, 68},
        {"main menu, Up on the first entry", ScreenMainMenu, 1, 68, VK_UP, 7, 260},
        {"main menu, Down in the middle", ScreenMainMenu, 3, 132, VK_DOWN, 4, 164},
        {"student choice, Down on the last entry", ScreenStudentChoice, 2, 364, VK_DOWN, 1, 332},
        {"student choice, Up on the first entry", ScreenStudentChoice, 1, 332, VK_UP, 2, 364},
        {"options, Down on the last entry", ScreenOptions, 4, 253, VK_DOWN, 1, 145},
        {"options, Up on the first entry", ScreenOptions, 1, 145, VK_UP, 4, 253},
        {"options, Down on the third entry", ScreenOptions, 3, 217, VK_DOWN, 4, 253},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnScreen(c.screen, c.item, c.y);
        Key(c.key);
        EXPECT_EQ(form->View.Screen, c.screen);
        EXPECT_EQ(form->View.MenuItem, c.toItem);
        EXPECT_EQ(form->View.CursorY, c.toY);
    }
    EXPECT_TRUE(errors.empty());
}

// The carousel holds five student numbers in the range 0 to 19. Left adds one to each and Right
// takes one away, and each position wraps by itself: from 15 to 19, Left leaves 16, 17, 18, 19, 0.
// The menu cursor stays on its entry.
TEST_F(KeysTest, CarouselWrapsAroundTheTwentyStudents)
{
    Create();
    struct Case {
        uint16_t key;
        int8_t from[5], to[5];
    } cases[] = {
        {VK_LEFT, {15, 16, 17, 18, 19}, {16, 17, 18, 19, 0}},
        {VK_RIGHT, {0, 1, 2, 3, 4}, {19, 0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key == VK_LEFT ? "Left" : "Right");
        OnScreen(ScreenStudentChoice, 1, 332);
        for (int n = 0; n < 5; ++n) form->View.Carousel[n] = c.from[n];
        Key(c.key);
        for (int n = 0; n < 5; ++n) EXPECT_EQ(form->View.Carousel[n], c.to[n]) << "position " << n + 1;
        EXPECT_EQ(form->View.MenuItem, 1);
    }
}

// The speed runs from 1 to 15 and wraps at both ends. A stored value outside that range is brought
// back by the first step: 0 and 16 both become 1 with Enter or Right, and 15 with Left. On the
// other entries the arrows leave the speed alone.
TEST_F(KeysTest, SpeedEntryStepsUpWithEnterOrRightAndDownWithLeft)
{
    Create();
    struct Case {
        const char* key;
        uint16_t vk;
        int8_t item;
        uint8_t stored, shown;
    } cases[] = {
        {"Enter", VK_RETURN, 3, 15, 1},
        {"Enter", VK_RETURN, 3, 14, 15},
        {"Enter", VK_RETURN, 3, 0, 1},
        {"Enter", VK_RETURN, 3, 16, 1},
        {"Right", VK_RIGHT, 3, 15, 1},
        {"Right", VK_RIGHT, 3, 3, 4},
        {"Right", VK_RIGHT, 3, 0, 1},
        {"Left", VK_LEFT, 3, 1, 15},
        {"Left", VK_LEFT, 3, 2, 1},
        {"Left", VK_LEFT, 3, 15, 14},
        {"Left", VK_LEFT, 3, 0, 15},
        {"Left", VK_LEFT, 3, 16, 15},
        {"Left on the sound entry", VK_LEFT, 1, 5, 5},
        {"Right on the back entry", VK_RIGHT, 4, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << ", stored speed " << int(c.stored));
        // The form already exists, so a correct result means that the key itself read the file
        // again. The third byte shows that a write took place even where the speed stays the same:
        // after 5 to 5 the file has to be two bytes long again.
        WriteBytes("presetr.sav", {c.stored, 0, 0xAA});
        OnScreen(ScreenOptions, c.item, 145 + 36 * (c.item - 1));
        // Blackening the surface first means the picture compared below can only come from this
        // key, not from the row before.
        form->DXDraw1.Fill(clBlack);
        Key(c.vk);
        EXPECT_EQ(form->Game.Speed, c.shown);
        EXPECT_EQ(ReadBytes("presetr.sav"), (Bytes{c.shown, 0})) << "written, as after every key here";
        EXPECT_EQ(form->View.Screen, ScreenOptions);
        EXPECT_EQ(form->View.MenuItem, c.item);
        // The options painted with the new number.
        const Frame shown = Grab();
        // The expected picture is the options page, the cursor at the entry's height and the speed
        // as text. No tick is put in, so one painted by mistake would count as a difference.
        std::vector<Pic> pics = {{&TForm1::MenuList, 3, 0, 0}, {&TForm1::MenuList, 1, 120, 145 + 36 * (c.item - 1)}};
        EXPECT_EQ(Differences(shown, Compose(pics, {{550, 220, 18, clBlack, std::to_string(c.shown)}, kOptionsPageHint})), "");
    }
    EXPECT_TRUE(errors.empty());
}

// The select sound depends on the setting at the moment Enter arrives, before the toggle.
// Switching the sound on is therefore silent and switching it off is still heard, which makes the
// running total 0 and then 1. In the file the first byte is the full screen and the second the
// sound.
TEST_F(KeysTest, SoundEntryTogglesAndStoresTheSound)
{
    Create();
    OnScreen(ScreenOptions, 1, 145);
    Key(VK_RETURN);
    EXPECT_TRUE(form->Settings.SoundOn);
    EXPECT_EQ(ReadBytes("presetb.sav"), (Bytes{0, 1}));
    EXPECT_EQ(Select(), 0) << "the sound was still off";

    Key(VK_RETURN);
    EXPECT_FALSE(form->Settings.SoundOn);
    EXPECT_EQ(ReadBytes("presetb.sav"), (Bytes{0, 0}));
    EXPECT_EQ(Select(), 1) << "the sound was on when Enter came";
}

// Going back with Enter leaves both files untouched, while Esc writes them even though it leads to
// the same screen. The extra third byte tells the cases apart: it survives where nothing was
// written and is gone after a write.
TEST_F(KeysTest, OptionsWriteTheSettingsAfterEveryKeyButBack)
{
    Create();
    struct Case {
        const char* name;
        int8_t item;
        uint16_t key;
        int8_t screen;
        bool written;
    } cases[] = {
        {"Down", 1, VK_DOWN, ScreenOptions, true},
        {"Enter on back", 4, VK_RETURN, ScreenMainMenu, false},
        {"Esc", 2, VK_ESCAPE, ScreenMainMenu, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A write would drop the bytes after the records and keep the 07.
        WriteBytes("presetb.sav", {7, 0, 0xAA});
        WriteBytes("presetr.sav", {3, 0, 0xBB});
        OnScreen(ScreenOptions, c.item, 145 + 36 * (c.item - 1));
        Key(c.key);
        EXPECT_EQ(form->View.Screen, c.screen);
        if (c.screen == ScreenMainMenu) ExpectMainMenu();
        EXPECT_EQ(ReadBytes("presetb.sav"), c.written ? (Bytes{7, 0}) : (Bytes{7, 0, 0xAA}));
        EXPECT_EQ(ReadBytes("presetr.sav"), c.written ? (Bytes{3, 0}) : (Bytes{3, 0, 0xBB}));
        // The stored 7 counts as on, yet the file keeps 7 and is not turned into 1.
        EXPECT_TRUE(form->Settings.FullScreenOn);
    }
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(form->Closed());
}

// Each row starts away from entry 1, so passing needs both the entry and the cursor height to be
// reset. The main menu does not return to the entry through which the screen was opened.
TEST_F(KeysTest, EscGoesBackToTheMainMenu)
{
    Create();
    struct Case {
        const char* name;
        int8_t screen, item;
        int32_t y;
    } cases[] = {
        {"student choice", ScreenStudentChoice, 2, 364},
        {"options", ScreenOptions, 3, 217},
        {"top list", ScreenTopList, 4, 164},
        {"author", ScreenAuthor, 5, 196},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnScreen(c.screen, c.item, c.y);
        Key(VK_ESCAPE);
        ExpectMainMenu();
    }
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(form->Closed());
}

TEST_F(KeysTest, SpaceOrEscAtStartUpDoNothing)
{
    Create();
    for (uint16_t key : {VK_SPACE, VK_ESCAPE}) {
        SCOPED_TRACE(key == VK_SPACE ? "Space" : "Esc");
        // The list is emptied so that a read would be seen: the fixture's file would bring a first
        // score other than 0.
        form->TopList = TTopList{};
        OnScreen(ScreenStartUp);
        Key(key);
        EXPECT_EQ(form->View.Screen, ScreenStartUp);
        EXPECT_EQ(form->TopList[0].Score, 0) << "the top list was not read";
        EXPECT_FALSE(form->Closed());
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(KeysTest, SpaceOnAMenuShowsTheTopList)
{
    Create();
    WriteTopList(TopListFileName, OtherTopList());
    // The trailing byte would be lost if the options wrote their settings on Space, as they do for
    // other keys. Its presence at the end shows that Space was taken before the options saw it.
    WriteBytes("presetb.sav", {0, 0, 0xAA});
    for (int8_t screen : {ScreenMainMenu, ScreenStudentChoice, ScreenOptions, ScreenAuthor}) {
        SCOPED_TRACE(testing::Message() << "screen " << int(screen));
        // Each screen must load the list by itself. Without emptying it here, the list read in the
        // first round would let the later ones pass.
        form->TopList = TTopList{};
        OnScreen(screen, 2, 100);
        Key(VK_SPACE);
        EXPECT_EQ(form->View.Screen, ScreenTopList);
        ExpectTopList(form->TopList, OtherTopList());
    }
    EXPECT_EQ(ReadBytes("presetb.sav"), (Bytes{0, 0, 0xAA})) << "the options did not act on Space";
    EXPECT_TRUE(errors.empty());
}

// A key on the top-list screen and the screen it leads to.
struct TopListKey {
    uint16_t key;
    int8_t screen;
};
// One key that stays on the list and one that leaves it, shared by the two tests below, because
// the file is read in both cases.
constexpr TopListKey kTopListKeys[] = {{VK_DOWN, ScreenTopList}, {VK_ESCAPE, ScreenMainMenu}};

TEST_F(KeysTest, TopListIsReadAgainAtEveryKey)
{
    Create();
    for (const TopListKey& c : kTopListKeys) {
        SCOPED_TRACE(c.key == VK_DOWN ? "Down" : "Esc");
        // The round before left the other list in the file. Putting the default one back makes
        // Space load that first, so that the change further down can only arrive through the
        // second key.
        WriteTopList(TopListFileName, DefaultTopList());
        OnScreen(ScreenMainMenu);
        Key(VK_SPACE);
        ASSERT_EQ(form->View.Screen, ScreenTopList);
        // Written by another program while the list is shown.
        WriteTopList(TopListFileName, OtherTopList());
        Key(c.key);
        ExpectTopList(form->TopList, OtherTopList());
        EXPECT_EQ(form->View.Screen, c.screen);
    }
    EXPECT_TRUE(errors.empty());
}

// Reading fails at each key, but the key still does its work: exactly one message per key, Down
// stays on the list and Esc reaches the main menu. If the failure stopped the key, the player
// could not leave this screen.
TEST_F(KeysTest, UnreadableTopListStillLetsEscBackToTheMainMenu)
{
    Create();
    // The file goes only after Create(), and the messages are cleared in each round, so the one
    // message expected below belongs to the key just sent.
    std::remove(TopListFileName);
    for (const TopListKey& c : kTopListKeys) {
        SCOPED_TRACE(c.key == VK_DOWN ? "Down" : "Esc");
        errors.clear();
        OnScreen(ScreenTopList, 3, 132);
        Key(c.key);
        EXPECT_EQ(errors, std::vector<std::string>{AboutFile("File not found.", "toplist.sav")});
        EXPECT_EQ(form->View.Screen, c.screen);
        if (c.screen == ScreenMainMenu) ExpectMainMenu();
    }
    EXPECT_FALSE(form->Closed());
}

// The suspended game carries the counters from MidGame(), all of which must be gone after the
// second Enter on the student choice. The speed must fall back from 7 to the 3 in the settings
// file.
TEST_F(KeysTest, NewGameStartsWithTheMiddleStudentAndDiscardsASuspendedOne)
{
    Create();
    StartGame();
    MidGame();
    Key(VK_ESCAPE);
    ASSERT_TRUE(form->View.CanResume);

    Key(VK_RETURN); // main menu entry 1
    // The carousel starts at 0 to 4, so five Left keys bring it to 5 to 9. Leaving with Esc and
    // coming back must not reset it.
    Keys({VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT});
    Key(VK_ESCAPE);
    Key(VK_RETURN);
    ASSERT_EQ(form->View.Screen, ScreenStudentChoice);
    for (int n = 0; n < 5; ++n) EXPECT_EQ(form->View.Carousel[n], 5 + n) << "the carousel kept its place";

    Key(VK_RETURN);
    ASSERT_EQ(form->View.Screen, ScreenPlaying);
    // The middle of the five positions holds 5 + 2 = 7, and that student plays. The size of the
    // student's picture then gives the standing height and the rightmost position.
    EXPECT_EQ(form->Game.StudentIndex, 7);
    EXPECT_EQ(form->Game.PlayerY, 480 - form->LidiList.Items(7).Height());
    EXPECT_EQ(form->Game.PlayerMaxX, 640 - form->LidiList.Items(7).Width());
    // The starting place is not fixed, so only its range is checked: from 0 up to, but not
    // including, PlayerMaxX.
    EXPECT_GE(form->Game.PlayerX, 0);
    EXPECT_LT(form->Game.PlayerX, form->Game.PlayerMaxX);
    // The teacher is not fixed either. The grade must start at the lower edge of whichever teacher
    // the game has chosen, so the height is looked up through TeacherIndex.
    EXPECT_EQ(form->Game.GradeY, form->ProfesorList.Items(form->Game.TeacherIndex).Height());
    EXPECT_TRUE(form->Timer.Enabled());
    EXPECT_FALSE(form->View.CanResume);
    EXPECT_EQ(form->Game.Speed, 3);
    EXPECT_EQ(form->Game.Score, 0);
    EXPECT_EQ(form->Game.GradeSum, 0);
    EXPECT_EQ(form->Game.GradesCaught, 0);
    EXPECT_EQ(form->Game.FivesCaught, 0);
    EXPECT_EQ(form->Game.Missed, 0);
    EXPECT_EQ(form->Game.ShotDown, 0);
    EXPECT_EQ(form->Game.Average, 0.0);
    EXPECT_FALSE(form->Game.ShotFlying);
    EXPECT_EQ(form->Game.BlastFrame, -1);
    EXPECT_TRUE(errors.empty());
}

// A game can be left directly with Esc or by way of the top list. In both cases the timer stops,
// CanResume is set, and every game field must read the same after suspending and again after
// continuing.
TEST_F(KeysTest, SuspendedGameContinuesUnchangedFromEntrySix)
{
    Create();
    StartGame();
    ASSERT_EQ(form->View.Screen, ScreenPlaying);
    struct Case {
        const char* name;
        uint16_t key;
        int8_t screen; // where the key leaves the suspended game
    } cases[] = {
        {"Esc", VK_ESCAPE, ScreenMainMenu},
        {"Space, then Esc from the top list", VK_SPACE, ScreenTopList},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tick at the end of the first round moves the grade and the rocket, so the known
        // state is put back before the next snapshot.
        MidGame();
        const Snapshot before = GameState();
        form->TopList = TTopList{};
        Key(c.key);
        EXPECT_EQ(form->View.Screen, c.screen);
        EXPECT_FALSE(form->Timer.Enabled());
        EXPECT_TRUE(form->View.CanResume);
        if (c.screen == ScreenTopList) {
            EXPECT_EQ(form->TopList[0].Score, 25000) << "the top list was read";
            Key(VK_ESCAPE);
            EXPECT_FALSE(form->Timer.Enabled());
            EXPECT_TRUE(form->View.CanResume);
        }
        ExpectMainMenu();
        ExpectSameGame(before);

        // Five Downs lead from entry 1 to entry 6, which continues the game.
        Keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
        EXPECT_EQ(form->View.Screen, ScreenPlaying);
        EXPECT_EQ(form->View.MenuItem, 6);
        EXPECT_TRUE(form->Timer.Enabled());
        EXPECT_FALSE(form->View.CanResume);
        ExpectSameGame(before);

        // One tick proves that the game runs again and with its own speed: the grade falls from 60
        // to 67 and the rocket climbs from 300 to 293. With the stored speed of 3 these would be
        // 63 and 297.
        Tick();
        EXPECT_EQ(form->Game.GradeY, 60 + 7);
        EXPECT_EQ(form->Game.ShotY, 300 - 7);
    }
    EXPECT_TRUE(errors.empty());
}

// Plain Enter would act on each of these entries by starting, loading, saving or closing. With Alt
// it must reach none of them, so the test visits each entry of five screens and checks the game,
// the six files, the sounds and the cursor after each switch.
TEST_F(KeysTest, AltEnterOnEveryMenuEntryOnlySwitchesTheDisplayAndRedraws)
{
    WriteBytes("presetb.sav", {0, 1}); // sound on: Alt+Enter plays no menu sound either
    Create();
    // A suspended game and a saved one, both to be left alone.
    StartGame();
    MidGame();
    Key(VK_ESCAPE);
    ASSERT_TRUE(form->View.CanResume);
    const Snapshot game = GameState();
    const int greetings = Requests(form->GameWave, 0, 14);
    // These bytes only need to stay as they are. They are compared with the copies taken below and
    // never loaded.
    WriteBytes("fi.sav", {1, 2, 3, 4});
    WriteBytes("fw.sav", {5, 6});
    WriteBytes("fli.sav", {7, 8, 9, 10});
    const char* files[] = {"presetb.sav", "presetr.sav", "toplist.sav", "fi.sav", "fw.sav", "fli.sav"};
    std::vector<Bytes> before;
    for (const char* f : files) before.push_back(ReadBytes(f));

    struct Case {
        int8_t screen;
        int entries, firstY, step;
    } screens[] = {
        {ScreenMainMenu, 7, 68, 32}, {ScreenStudentChoice, 2, 332, 32}, {ScreenOptions, 4, 145, 36},
        {ScreenTopList, 1, 68, 0},   {ScreenAuthor, 1, 68, 0},
    };
    // The display is not reset between entries, so this flag turns over with each key and each
    // entry is met in whichever state the one before it left.
    bool full = false;
    for (const Case& c : screens) {
        for (int item = 1; item <= c.entries; ++item) {
            SCOPED_TRACE(testing::Message() << "screen " << int(c.screen) << ", entry " << item);
            const int32_t y = c.firstY + c.step * (item - 1);
            OnScreen(c.screen, int8_t(item), y);
            // The screen as the player sees it, put up as the keys would.
            switch (c.screen) {
            case ScreenMainMenu:
                form->scr1();
                break;
            case ScreenStudentChoice:
                form->scr2();
                break;
            case ScreenOptions:
                form->scr3();
                break;
            case ScreenTopList:
                form->ZobrazTopList();
                break;
            case ScreenAuthor:
                form->scr5();
                break;
            }
            Frame shown = Grab();
            const int klik = Klik(), select = Select();

            Key(VK_RETURN, ssAlt);
            full = !full;
            EXPECT_EQ(FullScreenDisplay(), full);
            EXPECT_EQ(form->BorderStyle(), full ? bsNone : bsDialog);
            const Frame now = Grab();
            if (c.screen == ScreenOptions) {
                // The full-screen entry's tick (30 x 30 at (550, 181)) shows
                // the display as it is now: only it changes.
                int changed = 0;
                // The new pixels of this square are copied into the old picture while the changes
                // are counted, so the comparison below still covers the rest of the screen. A
                // frame is stored row by row, 640 pixels to a row, which puts (550, 181) at 181 *
                // 640 + 550 = 116390.
                for (int ty = 181; ty < 211; ++ty)
                    for (int tx = 550; tx < 580; ++tx) {
                        const size_t at = size_t(ty * 640 + tx);
                        changed += now[at] != shown[at];
                        shown[at] = now[at];
                    }
                EXPECT_GT(changed, 100) << "the full-screen tick follows the display";
            }
            EXPECT_EQ(Differences(now, shown), "") << "the same screen painted again on the new surface";
            EXPECT_EQ(form->View.Screen, c.screen);
            EXPECT_EQ(form->View.MenuItem, item);
            EXPECT_EQ(form->View.CursorY, y);
            EXPECT_EQ(Klik() - klik, 0);
            EXPECT_EQ(Select() - select, 0);
            EXPECT_FALSE(form->Closed());
            EXPECT_FALSE(form->Timer.Enabled());
            EXPECT_TRUE(form->View.CanResume);
            // The setting stays off even while the display is full screen, and for that reason the
            // settings file below is unchanged too.
            EXPECT_FALSE(form->Settings.FullScreenOn);
            for (size_t f = 0; f < std::size(files); ++f) EXPECT_EQ(ReadBytes(files[f]), before[f]) << files[f];
            ExpectSameGame(game);
        }
    }
    EXPECT_EQ(Requests(form->GameWave, 0, 14), greetings);
    EXPECT_TRUE(errors.empty());
}

// Alt+Enter held: the keyboard repeats it, and the display switches once
// however long it is held, on a menu, in a game and while a replay is watched.
TEST_F(KeysTest, AltEnterHeldSwitchesTheDisplayOnce)
{
    Create();
    // One fresh press is followed by five marked as repeats, and the display is checked after each
    // repeat. The next call is a new press and must switch back, which shows that only repeats are
    // ignored.
    auto hold = [&](bool full) {
        Key(VK_RETURN, ssAlt);
        for (int repeat = 0; repeat < 5; ++repeat) {
            Key(VK_RETURN, ssAlt | ssRepeat);
            EXPECT_EQ(FullScreenDisplay(), full) << "repeat " << repeat;
        }
    };
    SCOPED_TRACE("main menu");
    hold(true);
    hold(false);
    {
        SCOPED_TRACE("a game");
        StartGame();
        hold(true);
        EXPECT_EQ(form->View.Screen, ScreenPlaying);
        hold(false);
    }
    SCOPED_TRACE("a watched replay");
    form->WatchReplay(DemoReplay(), ReplayPlay::BackToMainMenu, false);
    hold(true);
    hold(false);
    EXPECT_TRUE(form->Replays.Playing());
}

TEST_F(KeysTest, AltEnterTwiceDuringAGameRestoresTheWindow)
{
    Create();
    StartGame();
    ASSERT_FALSE(FullScreenDisplay());
    const int32_t bottom = 480 - form->LidiList.Items(form->Game.StudentIndex).Height();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(testing::Message() << "switch " << round);
        // A height the student never stands at is planted before each switch, so the bottom edge
        // expected below can only come from the switch setting it again.
        form->Game.PlayerY = 123;
        Key(VK_RETURN, ssAlt);
        EXPECT_EQ(FullScreenDisplay(), round == 1);
        EXPECT_EQ(form->BorderStyle(), round == 1 ? bsNone : bsDialog);
        EXPECT_EQ(form->DXDraw1.Cursor(), round == 1 ? crNone : crDefault);
        EXPECT_EQ(form->Game.PlayerY, bottom) << "the student stands on the bottom edge";
        EXPECT_EQ(form->View.Screen, ScreenPlaying);
        EXPECT_TRUE(form->Timer.Enabled());
    }
    EXPECT_TRUE(errors.empty());
}

// Unlike Alt+Enter, this entry moves the display, the setting and the file's first byte together,
// in both directions.
TEST_F(KeysTest, FullScreenEntrySwitchesTheDisplayAndStoresTheSetting)
{
    Create();
    struct Case {
        bool fullScreenOn;
        uint8_t stored;
    } cases[] = {{true, 1}, {false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fullScreenOn ? "to the full screen" : "back to the window");
        OnScreen(ScreenOptions, 2, 181);
        Key(VK_RETURN);
        EXPECT_EQ(bool(form->Settings.FullScreenOn), c.fullScreenOn);
        EXPECT_EQ(ReadBytes("presetb.sav"), (Bytes{c.stored, 0}));
        EXPECT_EQ(FullScreenDisplay(), c.fullScreenOn);
        EXPECT_EQ(form->BorderStyle(), c.fullScreenOn ? bsNone : bsDialog);
        EXPECT_EQ(form->View.Screen, ScreenOptions);
    }
    EXPECT_TRUE(errors.empty());
}

// The system took the window out of the full screen: the game is in the
// window, its screen painted again, and a full-screen setting is stored off
// with the sound as it was and the speed's file untouched; a setting that
// Alt+Enter did not change stays, and files that could not be read at the
// start are left as they are.
TEST_F(KeysTest, FullScreenLeftBySystemStoresTheSettingOff)
{
    struct Case {
        const char* name;
        Bytes flags, speed; // presetb.sav and presetr.sav at the start
        bool altEnter;      // full screen by Alt+Enter, else by the setting
        Bytes flagsAfter;
    } cases[] = {
        {"by the setting", {1, 1}, {3, 0}, false, {0, 1}},
        {"by Alt+Enter", {0, 1}, {3, 0}, true, {0, 1}},
        {"by the setting, the speed unreadable", {1, 1}, {3}, false, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings are read when the form is created, so each row needs fresh files and a
        // fresh form. The row ends with the fixture set up, as the framework's own closing
        // TearDown() expects.
        TearDown();
        SetUp();
        WriteBytes("presetb.sav", c.flags);
        WriteBytes("presetr.sav", c.speed);
        Create();
        errors.clear(); // the unreadable file's box
        Keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}); // the options
        if (c.altEnter) Key(VK_RETURN, ssAlt);
        ASSERT_TRUE(FullScreenDisplay());
        // The black surface makes the painting check below depend on what OnFullScreenLeft()
        // paints.
        form->DXDraw1.Fill(clBlack);
        form->OnFullScreenLeft();
        EXPECT_FALSE(FullScreenDisplay());
        EXPECT_EQ(form->BorderStyle(), bsDialog);
        EXPECT_FALSE(form->Settings.FullScreenOn);
        EXPECT_EQ(ReadBytes("presetb.sav"), c.flagsAfter);
        EXPECT_EQ(ReadBytes("presetr.sav"), c.speed);
        EXPECT_EQ(form->View.Screen, ScreenOptions);
        EXPECT_TRUE(Painted(0, 0, 640, 480)) << "the options not painted again";
        EXPECT_FALSE(Painted(550, 181, 30, 30, Pixel(550, 181))) << "the full-screen tick stays";
        EXPECT_TRUE(errors.empty());
    }
}

// The full-screen entry shows the display as it is, also after Alt+Enter
// switched it alone, and Enter sets the other display: the stored setting and
// the display agree after every Enter.
TEST_F(KeysTest, FullScreenEntryShowsAndSetsTheDisplayWhateverAltEnterDid)
{
    struct Case {
        uint8_t stored;  // presetb.sav's full-screen byte at the start
        bool altEnter;   // Alt+Enter on the main menu before the options
        bool shown;      // the entry's tick on the options
        bool afterEnter; // display, setting and file after Enter
    } cases[] = {
        {0, false, false, true},
        {0, true, true, false},
        {1, false, true, false},
        {1, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "starting " << (c.stored ? "full screen" : "windowed")
                                        << (c.altEnter ? ", Alt+Enter" : ""));
        TearDown();
        SetUp();
        WriteBytes("presetb.sav", {c.stored, 0});
        Create();
        if (c.altEnter) Key(VK_RETURN, ssAlt);
        Keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN, VK_DOWN}); // the options, the cursor on the full screen
        ASSERT_EQ(form->View.Screen, ScreenOptions);
        std::vector<Pic> pics = {{&TForm1::MenuList, 3, 0, 0}, {&TForm1::MenuList, 1, 120, 181}};
        if (c.shown) pics.push_back({&TForm1::MenuList, 4, 550, 181});
        EXPECT_EQ(Differences(Grab(), Compose(pics, {{550, 220, 18, clBlack, "3"}, kOptionsPageHint})), "") << "the tick";
        // The second Enter must undo the first, which shows that display, setting and file stay in
        // step once they agree.
        for (bool expected : {c.afterEnter, !c.afterEnter}) {
            Key(VK_RETURN);
            EXPECT_EQ(FullScreenDisplay(), expected);
            EXPECT_EQ(bool(form->Settings.FullScreenOn), expected);
            EXPECT_EQ(ReadBytes("presetb.sav"), (Bytes{uint8_t(expected), 0}));
        }
        EXPECT_TRUE(errors.empty());
    }
}

// The button that starts, continues or loads a game is also the fire button
// (A); held on, it fires nothing until it has been let go.
TEST_F(KeysTest, FireHeldThroughTheStartOfAGameFiresOnlyAfterItIsLetGo)
{
    Create();
    // A suspended game, saved, to continue and to load.
    StartGame();
    // Esc suspends the game and puts the cursor on entry 1, and two Downs reach entry 3, which
    // saves it. This gives the continue and load rows something to work on.
    Key(VK_ESCAPE);
    Keys({VK_DOWN, VK_DOWN, VK_RETURN});
    ASSERT_FALSE(ReadBytes("fi.sav").empty()) << "saved";
    OnScreen(ScreenMainMenu);
    struct Case {
        const char* name;
        std::vector<uint16_t> keys; // from the main menu's first entry
    } cases[] = {
        {"new game", {VK_RETURN, VK_RETURN}},
        {"continue", {VK_UP, VK_UP, VK_RETURN}},
        {"load", {VK_DOWN, VK_RETURN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // From the second row on, a game from the row before is still running. Suspending it
        // returns to the main menu and also keeps a game there for the continue row.
        if (form->View.Screen == ScreenPlaying) Key(VK_ESCAPE);
        ExpectMainMenu();
        // Hold() sets the state that the ticks look at, while Key() sends a single key press. Up
        // is held before the menu keys are sent, so the game finds it already down at its first
        // tick.
        Hold(VK_UP);
        for (uint16_t k : c.keys) Key(k);
        ASSERT_EQ(form->View.Screen, ScreenPlaying);
        form->Game.ShotFlying = false;
        form->Game.Missed = 0;
        Tick(5);
        EXPECT_FALSE(form->Game.ShotFlying) << "held on from the start";
        // The game notices the release only when a tick sees the key up. Without the tick between
        // letting go and pressing again, the hold would look unbroken and no rocket would start.
        Hold(VK_UP, false);
        Tick();
        Hold(VK_UP);
        Tick();
        EXPECT_TRUE(form->Game.ShotFlying) << "pressed again";
        Hold(VK_UP, false);
    }
    EXPECT_TRUE(errors.empty());
}

// Another window takes the focus during a game: the game stops with a notice
// and waits for a key, which does nothing else; Esc suspends as ever.
TEST_F(KeysTest, GameLosingTheFocusWaitsForAKeyThatMovesNothing)
{
    Create();
    // The notice's yellow line, where the middle of the playfield is empty.
    auto notice = [&] {
        for (int y = 96; y < 122; ++y)
            for (int x = 270; x < 370; ++x)
                if (Pixel(x, y) == Rgb(255, 255, 0)) return true;
        return false;
    };
    struct Case {
        const char* name;
        uint16_t key;
        TShiftState shift;
        bool stillPaused;
        int8_t screen, item; // where the key leaves the game
    } cases[] = {
        {"Right", VK_RIGHT, 0, false, ScreenPlaying, 1},
        {"Left", VK_LEFT, 0, false, ScreenPlaying, 1},
        {"Up", VK_UP, 0, false, ScreenPlaying, 1},
        {"Enter (A)", VK_RETURN, 0, false, ScreenPlaying, 1},
        {"Space", VK_SPACE, 0, false, ScreenPlaying, 1},
        {"a letter", 'P', 0, false, ScreenPlaying, 1},
        {"the fire button", VK_GAMEPAD_RIGHT_SHOULDER, 0, false, ScreenPlaying, 1},
        {"Alt+Enter", VK_RETURN, ssAlt, true, ScreenPlaying, 1},
        {"Esc", VK_ESCAPE, 0, false, ScreenMainMenu, 1},
        {"Start", VK_GAMEPAD_MENU, 0, false, ScreenMainMenu, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnScreen(ScreenMainMenu);
        StartGame();
        Tick();
        MidGame();
        // With no rocket in the air, one seen after the ticks below could only have been fired by
        // the held key.
        form->Game.ShotFlying = false;
        const Snapshot game = GameState();

        form->OnDeactivate();
        EXPECT_TRUE(form->View.Paused);
        EXPECT_FALSE(form->Timer.Enabled()) << "the game stops at once";
        EXPECT_TRUE(notice());
        form->OnDeactivate(); // a second loss changes nothing
        EXPECT_TRUE(form->View.Paused);

        // Back, the key pressed and held on.
        if (c.key < 256) Hold(c.key);
        Key(c.key, c.shift);
        EXPECT_EQ(form->View.Paused, c.stillPaused);
        EXPECT_EQ(form->View.Screen, c.screen);
        EXPECT_EQ(form->View.MenuItem, c.item);
        if (c.screen == ScreenMainMenu) {
            EXPECT_EQ(form->View.CursorY, 68 + 32 * (c.item - 1));
        }
        EXPECT_EQ(form->View.CanResume, c.screen == ScreenMainMenu);
        EXPECT_EQ(form->Timer.Enabled(), !c.stillPaused && c.screen == ScreenPlaying);
        ExpectSameGame(game);
        if (c.stillPaused) {
            EXPECT_TRUE(notice()) << "painted again with the notice";
            // The display is full screen after this row's key. It is put back for the rows that
            // follow, and the pause lasts through this second switch as well, until Space ends it.
            Key(VK_RETURN, ssAlt); // back to the window
            Key(VK_SPACE);
            EXPECT_FALSE(form->View.Paused);
        }
        if (form->View.Screen == ScreenPlaying) {
            EXPECT_FALSE(notice());
            // The ticks see the key held on, and leave the student and the rocket alone.
            const int32_t x = form->Game.PlayerX;
            // For the arrow and Up rows this is the real check: the key that ended the pause is
            // still down, and three ticks must neither move the student nor fire.
            Tick(3);
            EXPECT_EQ(form->Game.PlayerX, x);
            EXPECT_FALSE(form->Game.ShotFlying);
            // Releasing the keys and ticking once lets the game see them up before Esc suspends it
            // and returns to the main menu for the next row.
            KeyState.fill(false);
            Tick();
            Key(VK_ESCAPE);
        }
        KeyState.fill(false);
        EXPECT_EQ(form->View.Screen, ScreenMainMenu);
    }
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(form->Closed());
}

// P pauses a running game with the focus pause's notice; the key that goes
// on moves nothing. On the menus P is a key like any other.
TEST_F(KeysTest, ThePauseKeyStopsTheGameWhereItStands)
{
    Create();
    StartGame();
    Tick();
    MidGame();
    form->Game.ShotFlying = false;
    // This picture is taken by pausing through the loss of focus and then going on with another
    // key. No tick runs in between, so the game stands exactly where it did and the pause made
    // with P must match it pixel for pixel.
    const Frame focusPaused = [&] {
        form->OnDeactivate();
        Frame f = Grab();
        Key('X');
        return f;
    }();
    const Snapshot game = GameState();
    Key('P');
    EXPECT_TRUE(form->View.Paused);
    EXPECT_FALSE(form->Timer.Enabled());
    EXPECT_EQ(Differences(Grab(), focusPaused), "") << "the notice of the focus pause";
    ExpectSameGame(game);
    // Repeats neither end a pause nor start one. Otherwise holding P would switch the pause on and
    // off for as long as the key stayed down.
    Key('P', ssRepeat); // P held: its repeats go on with nothing
    Key(VK_RIGHT, ssRepeat);
    EXPECT_TRUE(form->View.Paused);
    Hold(VK_RIGHT);
    Hold('P');
    Key('P'); // goes on; the held arrow counts once let go
    EXPECT_FALSE(form->View.Paused);
    EXPECT_TRUE(form->Timer.Enabled());
    Key('P', ssRepeat); // nor pause again
    EXPECT_FALSE(form->View.Paused);
    const int32_t x = form->Game.PlayerX;
    Tick(3);
    EXPECT_EQ(form->Game.PlayerX, x);
    KeyState.fill(false);
    Key(VK_ESCAPE);

    for (int8_t screen : {ScreenMainMenu, ScreenOptions, ScreenTopList, ScreenStudentChoice}) {
        SCOPED_TRACE(testing::Message() << "screen " << int(screen));
        OnScreen(screen);
        Key('P');
        EXPECT_FALSE(form->View.Paused);
        EXPECT_EQ(form->View.Screen, screen);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(KeysTest, LosingTheFocusOnTheMenusChangesNothing)
{
    Create();
    for (int8_t screen : {ScreenMainMenu, ScreenOptions, ScreenTopList}) {
        SCOPED_TRACE(testing::Message() << "screen " << int(screen));
        OnScreen(screen);
        // OnScreen() paints nothing, so this is whatever the surface already shows. The comparison
        // below is about the loss of focus painting no notice over it.
        const Frame before = Grab();
        form->OnDeactivate();
        EXPECT_FALSE(form->View.Paused);
        EXPECT_EQ(form->View.Screen, screen);
        EXPECT_EQ(Differences(Grab(), before), "");
        Key(VK_DOWN);
        EXPECT_EQ(form->View.Screen, screen) << "the next key acts as ever";
    }
}

// Each closing ends the program, so each gets a window of its own.
struct CloseCase {
    const char* name;
    uint16_t key;
    TShiftState shift;
    int8_t item;
    bool fullScreenDisplay;
};

// Each parameter runs as a test of its own with its own fixture, so a closed form is never used
// again by another case.
class KeysCloseTest : public KeysTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(KeysCloseTest, ClosesTheWindow)
{
    const CloseCase& c = GetParam();
    Create();
    // The Esc case starts from entry 3 at 68 + 64 = 132, which shows that Esc closes without the
    // cursor on the last entry. Enter closes from entry 7 at 260.
    OnScreen(ScreenMainMenu, c.item, 68 + 32 * (c.item - 1));
    Key(c.key, c.shift);
    EXPECT_TRUE(form->Closed());
    EXPECT_EQ(FullScreenDisplay(), c.fullScreenDisplay);
    EXPECT_TRUE(errors.empty());
}

// The case names become part of the test names, so they must be unique and contain only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, KeysCloseTest,
                         testing::Values(CloseCase{"EscOnTheMainMenu", VK_ESCAPE, 0, 3, false},
                                         CloseCase{"EnterOnTheLastEntry", VK_RETURN, 0, 7, false}),
                         [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

} // namespace
