// SPDX-License-Identifier: GPL-3.0-or-later
// The game loop: the student, the rocket, the falling grade, catches, hits,
// misses, the score and the end of a game.
#include "GameFixture.h"

#include "common/Random.h"
#include "game/ReplayFiles.h"
#include "game/Simulation.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// A game in progress, with a quiet playfield: the grade high up and well away
// from the student, no rocket in flight, no blast, no key held.
class PlayfieldTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        Create();
        StartGame();
        ASSERT_EQ(form->View.Screen, ScreenPlaying);
        ASSERT_TRUE(form->Timer.Enabled());
        Tick(); // a tick with the fire key up: from here on it fires when held
        Quiet();
    }

    void Quiet()
    {
        form->Game.Speed = 3;
        form->Game.PlayerX = 100;
        form->Game.TeacherX = 400;
        form->Game.GradeIndex = 2;
        form->Game.GradeY = 150;
        form->Game.ShotFlying = false;
        form->Game.BlastFrame = -1;
    }

    int GradeWidth() { return form->ZnamkaList.Items(form->Game.GradeIndex).Width(); }
    int GradeHeight() { return form->ZnamkaList.Items(form->Game.GradeIndex).Height(); }
    int StudentWidth() { return form->LidiList.Items(form->Game.StudentIndex).Width(); }
    int Width() { return form->DXDraw1.SurfaceWidth(); }
    int Height() { return form->DXDraw1.SurfaceHeight(); }

    // Puts grade `gradeIndex` at TeacherX 200 so that the next tick's fall
    // brings its bottom edge `depth` pixels below the student's top edge.
    void GradeFallingOnStudent(int gradeIndex, int depth = 1)
    {
        form->Game.GradeIndex = uint16_t(gradeIndex);
        form->Game.TeacherX = 200;
        form->Game.GradeY = form->Game.PlayerY - GradeHeight() - form->Game.Speed + depth;
    }

    // Puts grade `gradeIndex` at TeacherX 200, GradeY 150, and a rocket in
    // flight at ShotX that, after the next tick's climb, has its top edge
    // `depth` pixels above the grade's bottom edge. The student stands aside.
    void RocketUnderGrade(int gradeIndex, int shotX, int depth = 1)
    {
        form->Game.GradeIndex = uint16_t(gradeIndex);
        form->Game.TeacherX = 200;
        form->Game.GradeY = 150;
        form->Game.PlayerX = 450;
        form->Game.ShotFlying = true;
        form->Game.ShotX = shotX;
        form->Game.ShotY = 150 + form->Game.Speed + GradeHeight() - depth + form->Game.Speed;
    }

    // The grade that NovejProfesor has just brought: hanging right below its
    // teacher at the top, the teacher wholly inside the playfield.
    void ExpectNewGrade()
    {
        const TPictureCollectionItem& teacher = form->ProfesorList.Items(form->Game.TeacherIndex);
        EXPECT_EQ(form->Game.GradeY, teacher.Height());
        EXPECT_GE(form->Game.TeacherX, 0);
        EXPECT_LT(form->Game.TeacherX, Width() - teacher.Width());
        EXPECT_LT(form->Game.GradeIndex, 5);
    }
};

TEST_F(PlayfieldTest, StudentStepsSpeedPlusTwoAndMayOvershootItsBounds)
{
    ASSERT_EQ(form->Game.PlayerMaxX, 566);
    struct Case {
        const char* name;
        int32_t from;
        bool right, left;
        int ticks;
        int32_t to;
    } cases[] = {
        {"right", 100, true, false, 1, 105},
        {"left", 100, false, true, 1, 95},
        {"right from one short of the bound overshoots it", 565, true, false, 1, 570},
        {"beyond the bound the student stays", 565, true, false, 4, 570},
        {"right from the bound itself stays", 566, true, false, 1, 566},
        {"left from 1 overshoots the edge", 1, false, true, 1, -4},
        {"left from 0 stays", 0, false, true, 3, 0},
        {"both keys cancel out", 100, true, true, 3, 100},
        {"both keys at the bound step left only", 566, true, true, 1, 561},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->Game.PlayerX = c.from;
        form->Game.GradeY = 150;
        Hold(VK_RIGHT, c.right);
        Hold(VK_LEFT, c.left);
        Tick(c.ticks);
        EXPECT_EQ(form->Game.PlayerX, c.to);
    }
}

TEST_F(PlayfieldTest, UpFiresFromTheMiddleOfTheStudentAndTheRocketClimbsAtOnce)
{
    const int32_t playerY = form->Game.PlayerY;
    Hold(VK_UP);
    Tick();
    EXPECT_TRUE(form->Game.ShotFlying);
    EXPECT_EQ(form->Game.ShotX, 100 + StudentWidth() / 2);
    EXPECT_EQ(form->Game.ShotX, 137);
    EXPECT_EQ(form->Game.ShotY, playerY - 3);
}

TEST_F(PlayfieldTest, NoSecondRocketWhileOneFlies)
{
    Hold(VK_UP);
    Hold(VK_RIGHT);
    Tick();
    ASSERT_TRUE(form->Game.ShotFlying);
    EXPECT_EQ(form->Game.ShotX, 105 + 37);
    const int32_t firedAt = form->Game.ShotY;
    Tick(3);
    EXPECT_EQ(form->Game.PlayerX, 105 + 3 * 5);
    EXPECT_EQ(form->Game.ShotX, 142) << "the rocket in flight keeps its column";
    EXPECT_EQ(form->Game.ShotY, firedAt - 3 * 3) << "and is not fired anew";
}

TEST_F(PlayfieldTest, HeldUpFiresTheNextRocketInTheFirstTickAfterTheLastEnded)
{
    const int32_t playerY = form->Game.PlayerY;
    form->Game.ShotFlying = true;
    form->Game.ShotX = 10; // far from the grade at 400
    form->Game.ShotY = 2;
    Hold(VK_UP);

    Tick();
    EXPECT_TRUE(form->Game.ShotFlying);
    EXPECT_EQ(form->Game.ShotY, -1);

    Tick(); // finds the rocket above the top edge: retired, moved once more
    EXPECT_FALSE(form->Game.ShotFlying);
    EXPECT_EQ(form->Game.ShotY, -4);

    Tick();
    EXPECT_TRUE(form->Game.ShotFlying);
    EXPECT_EQ(form->Game.ShotX, 100 + 37);
    EXPECT_EQ(form->Game.ShotY, playerY - 3);
}

TEST_F(PlayfieldTest, CatchNeedsTheGradeBelowTheStudentsTopAndOverlappingSideways)
{
    ASSERT_EQ(GradeWidth(), 25);
    ASSERT_EQ(StudentWidth(), 74);
    struct Case {
        int32_t playerX;
        int depth; // the grade's bottom edge below the student's top edge, after the fall
        bool caught;
    } cases[] = {
        {126, 1, false},                                  // the student's right edge touches the grade's left edge
        {127, 1, true},  {224, 1, true}, {225, 1, false}, // the student's left edge touches the grade's right edge
        {200, 0, false},                                  // the grade's bottom edge level with the student's top
        {200, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "PlayerX " << c.playerX << ", depth " << c.depth);
        form->Game.GradesCaught = 0;
        form->Game.PlayerX = c.playerX;
        GradeFallingOnStudent(0, c.depth);
        const int32_t fallen = form->Game.GradeY + 3;
        Tick();
        EXPECT_EQ(form->Game.GradesCaught, c.caught ? 1 : 0);
        if (c.caught)
            ExpectNewGrade();
        else
            EXPECT_EQ(form->Game.GradeY, fallen);
    }
}

TEST_F(PlayfieldTest, HitNeedsTheRocketAboveTheGradesBottomAndOverlappingSideways)
{
    struct Case {
        int32_t shotX;
        int depth; // the rocket's top edge above the grade's bottom edge, after both moved
        bool hit;
    } cases[] = {
        {188, 1, false},                                  // the rocket's right edge touches the grade's left edge
        {189, 1, true},  {224, 1, true}, {225, 1, false}, // the rocket's left edge touches the grade's right edge
        {200, 0, false},                                  // the rocket's top level with the grade's bottom
        {200, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ShotX " << c.shotX << ", depth " << c.depth);
        form->Game.ShotDown = 0;
        RocketUnderGrade(4, c.shotX, c.depth);
        const int32_t climbed = form->Game.ShotY - 3;
        Tick();
        EXPECT_EQ(form->Game.ShotDown, c.hit ? 1 : 0);
        EXPECT_EQ(form->Game.ShotFlying, !c.hit);
        EXPECT_EQ(form->Game.ShotY, climbed);
        if (c.hit) {
            ExpectNewGrade();
        } else {
            EXPECT_EQ(form->Game.GradeY, 153);
            EXPECT_EQ(form->Game.TeacherX, 200);
        }
    }
}

TEST_F(PlayfieldTest, ScoreOfEachGradeCaughtAndShotDownAtSpeedTwo)
{
    struct Case {
        int grade; // 1 to 5
        int32_t caught, shotDown;
    } cases[] = {
        {1, 400, -200}, {2, 200, -100}, {3, 0, 0}, {4, -100, 200}, {5, -200, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "grade " << c.grade);
        form->Game.Speed = 2;
        form->Game.Score = 0;
        form->Game.FivesCaught = 0;
        form->Game.GradesCaught = 0;
        form->Game.PlayerX = 200;
        GradeFallingOnStudent(c.grade - 1);
        Tick();
        EXPECT_EQ(form->Game.GradesCaught, 1);
        EXPECT_EQ(form->Game.Score, c.caught);
        EXPECT_EQ(form->Game.FivesCaught, c.grade == 5 ? 1 : 0);

        form->Game.Score = 0;
        form->Game.ShotDown = 0;
        RocketUnderGrade(c.grade - 1, 200);
        Tick();
        EXPECT_EQ(form->Game.ShotDown, 1);
        EXPECT_EQ(form->Game.Score, c.shotDown);
        EXPECT_EQ(form->Game.Speed, 2);
    }
}

TEST_F(PlayfieldTest, ScoreWrapsAroundAt32Bits)
{
    // Only an edited saved game gets here; the score wraps instead of breaking.
    form->Game.Speed = 2;
    form->Game.Score = 2147483647;
    form->Game.PlayerX = 200;
    GradeFallingOnStudent(0);
    Tick();
    EXPECT_EQ(form->Game.Score, -2147483647 - 1 + 399);
}

// Values near the ends of the 32-bit range come only from an edited saved
// game: every sum of the tick wraps around as the score does, so one tick
// changes each field as the machine's arithmetic would, and the sanitizer
// build stays quiet.
TEST_F(PlayfieldTest, EverySumOfTheTickWrapsAroundAt32Bits)
{
    constexpr int32_t Max = 2147483647, Min = -Max - 1;
    struct Case {
        const char* name;
        std::function<void(TForm1&)> edit;
        uint16_t held; // a key held during the tick, 0 for none
        int32_t GameState::*field;
        int32_t expected;
    } cases[] = {
        {"GradeY + Speed", [](TForm1& f) { f.Game.GradeY = Max - 1; }, 0, &GameState::GradeY, Min + 1},
        {"PlayerX + Speed + 2",
         [](TForm1& f) {
             f.Game.PlayerMaxX = Max;
             f.Game.PlayerX = Max - 1;
         },
         VK_RIGHT, &GameState::PlayerX, Min + 3},
        {"PlayerX + half the student, for the rocket", [](TForm1& f) { f.Game.PlayerX = Max - 5; }, VK_UP,
         &GameState::ShotX, Min + 31}, // Max - 5 + 37, the student 74 pixels wide
        {"TeacherX + the grade's width", [](TForm1& f) { f.Game.TeacherX = Max - 10; }, 0, &GameState::TeacherX,
         Max - 10},
        {"ShotY - Speed",
         [](TForm1& f) {
             f.Game.ShotFlying = true;
             f.Game.ShotX = 0;
             f.Game.ShotY = Min + 1;
         },
         0, &GameState::ShotY, Max - 1},
        {"ShotX + the rocket's width",
         [](TForm1& f) {
             f.Game.ShotFlying = true;
             f.Game.ShotX = Max - 3;
             f.Game.ShotY = 400;
         },
         0, &GameState::ShotX, Max - 3},
        {"GradeSum + the grade + 1",
         [](TForm1& f) {
             f.Game.GradeSum = Max;
             f.Game.GradesCaught = 3;
         },
         1, &GameState::GradeSum, Min},
        {"GradesCaught + 1", [](TForm1& f) { f.Game.GradesCaught = Max; }, 1, &GameState::GradesCaught, Min},
        {"FivesCaught + 1", [](TForm1& f) { f.Game.FivesCaught = Max; }, 5, &GameState::FivesCaught, Min},
        {"Missed + 1",
         [](TForm1& f) {
             f.Game.Missed = Max;
             f.Game.GradeY = 480;
         },
         0, &GameState::Missed, Min},
        {"GradeY + the grade's height, for a miss", [](TForm1& f) { f.Game.GradeY = Max - 3; }, 0, &GameState::Missed,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->Game.Speed = 3;
        form->Game.PlayerX = 100;
        form->Game.PlayerMaxX = Width() - StudentWidth();
        form->Game.TeacherX = 400;
        form->Game.GradeY = 150;
        form->Game.GradeSum = form->Game.GradesCaught = form->Game.FivesCaught = form->Game.Missed = 0;
        form->Game.ShotFlying = false;
        form->Timer.SetEnabled(true);
        form->View.Screen = ScreenPlaying;
        // Held values 1 to 5 stand for a catch of that grade instead of a key.
        if (c.held >= 1 && c.held <= 5) {
            form->Game.PlayerX = 200;
            GradeFallingOnStudent(c.held - 1);
        }
        c.edit(*form);
        if (c.held > 5) Hold(c.held);
        Tick();
        if (c.held > 5) Hold(c.held, false);
        EXPECT_EQ(form->Game.*c.field, c.expected);
        EXPECT_TRUE(std::isfinite(form->Game.Average));
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(PlayfieldTest, CatchWithACountBelowZeroGivesNoAverage)
{
    // GradesCaught -1 from an edited saved game: the catch makes it 0.
    for (int32_t caught : {-1, -2}) {
        SCOPED_TRACE(caught);
        form->Game.PlayerX = 200;
        form->Game.GradeSum = 7;
        form->Game.GradesCaught = caught;
        GradeFallingOnStudent(1);
        Tick();
        EXPECT_EQ(form->Game.GradesCaught, caught + 1);
        EXPECT_EQ(form->Game.Average, 0.0);
    }
}

TEST_F(PlayfieldTest, CaughtGradesMakeTheAverage)
{
    form->Game.PlayerX = 200;
    for (int grade : {1, 2, 2}) {
        GradeFallingOnStudent(grade - 1);
        Tick();
    }
    EXPECT_EQ(form->Game.GradeSum, 5);
    EXPECT_EQ(form->Game.GradesCaught, 3);
    EXPECT_EQ(form->Game.Average, 5.0 / 3.0);
    EXPECT_EQ(form->Game.FivesCaught, 0);
}

TEST_F(PlayfieldTest, EveryFiftiethCatchScoresWithTheOldSpeedThenRaisesIt)
{
    struct Case {
        int32_t caughtBefore;
        uint16_t speedAfter;
    } cases[] = {{48, 3}, {49, 4}, {50, 3}, {99, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.caughtBefore << " caught before");
        form->Game.Speed = 3;
        form->Game.Score = 0;
        form->Game.GradesCaught = c.caughtBefore;
        form->Game.GradeSum = c.caughtBefore;
        form->Game.PlayerX = 200;
        GradeFallingOnStudent(0);
        Tick();
        EXPECT_EQ(form->Game.GradesCaught, c.caughtBefore + 1);
        EXPECT_EQ(form->Game.Score, 600);
        EXPECT_EQ(form->Game.Speed, c.speedAfter);
    }
}

TEST_F(PlayfieldTest, SpeedUpBeyond65535GoesOnAtOneInsteadOfStopping)
{
    form->Game.Speed = 65535; // from an edited saved game
    form->Game.GradesCaught = 49;
    form->Game.GradeSum = 49;
    form->Game.PlayerX = 200;
    GradeFallingOnStudent(0);
    Tick();
    ASSERT_EQ(form->Game.GradesCaught, 50);
    EXPECT_EQ(form->Game.Speed, 1);
}

TEST_F(PlayfieldTest, RocketClimbsAtTheRaisedSpeedInTheTickOfTheSpeedUp)
{
    form->Game.GradesCaught = 49;
    form->Game.GradeSum = 49;
    form->Game.PlayerX = 200;
    GradeFallingOnStudent(0);
    form->Game.ShotFlying = true;
    form->Game.ShotX = 10;
    form->Game.ShotY = 300; // far below any grade that a new teacher brings
    Tick();
    ASSERT_EQ(form->Game.Speed, 4);
    EXPECT_EQ(form->Game.ShotY, 296);
    EXPECT_TRUE(form->Game.ShotFlying);
}

TEST_F(PlayfieldTest, SpeedUpLastsUntilTheNextNewGame)
{
    form->Game.GradesCaught = 49;
    form->Game.PlayerX = 200;
    GradeFallingOnStudent(0);
    Tick();
    ASSERT_EQ(form->Game.Speed, 4);

    Key(VK_ESCAPE);
    EXPECT_EQ(form->Game.Speed, 4) << "the suspended game keeps its speed";
    StartGame();
    ASSERT_EQ(form->View.Screen, ScreenPlaying);
    EXPECT_EQ(form->Game.Speed, 3);
    EXPECT_EQ(ReadBytes("presetr.sav"), (Bytes{3, 0}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(PlayfieldTest, GradeIsMissedOnlyOnceItsBottomEdgePassesTheBottom)
{
    form->Game.Speed = 1;
    form->Game.GradeY = Height() - GradeHeight() - 1;
    Tick();
    EXPECT_EQ(form->Game.GradeY + GradeHeight(), Height());
    EXPECT_EQ(form->Game.Missed, 0) << "a grade whose bottom edge reaches the bottom is still in play";

    Tick();
    EXPECT_EQ(form->Game.Missed, 1);
    ExpectNewGrade();
    EXPECT_TRUE(form->Timer.Enabled());
    EXPECT_EQ(form->View.Screen, ScreenPlaying);
}

TEST_F(PlayfieldTest, FifteenthMissEndsTheGameAndEntersTheResult)
{
    form->TopList = TTopList{};
    form->Game.Missed = 14;
    form->Game.Score = 30000;
    form->Game.Average = 2.25;
    form->Game.BlastFrame = 2; // the playfield drawing of this tick moves it on
    form->Game.GradeY = Height() - GradeHeight() - 2;
    Tick();

    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(form->Game.Missed, 15);
    EXPECT_EQ(form->Game.BlastFrame, 1) << "the playfield is drawn before the game ends";
    EXPECT_FALSE(form->Timer.Enabled());
    EXPECT_EQ(form->View.Screen, ScreenTopList);
    EXPECT_FALSE(form->View.CanResume);

    TTopList file{};
    ReadTopList(TopListFileName, file);
    EXPECT_EQ(file[0].StudentIndex, form->Game.StudentIndex);
    EXPECT_EQ(file[0].Score, 30000);
    EXPECT_EQ(file[0].Average, 2.25);
    EXPECT_EQ(file[1].StudentIndex, 17);
    EXPECT_EQ(file[1].Score, 25000);
    EXPECT_EQ(file[4].Score, 10000);
    EXPECT_EQ(form->TopList[0].Score, 30000) << "the top list shown is the new one";

    // The top list has replaced the playfield: its hint is there, the panel is gone.
    EXPECT_TRUE(Painted(450, 430, 150, 14));
    EXPECT_FALSE(Painted(220, 150, 200, 170));
}

// A top list that cannot be written at a game's end: its box, then the main
// menu, from where the player goes on; the game is kept as the last one.
TEST_F(PlayfieldTest, FailedTopListEntryEndsOnTheMainMenuWithTheGameKept)
{
    struct Case {
        const char* name;
        std::function<void()> damage;
        const char* message;
    } cases[] = {
        {"missing", [] { std::remove(TopListFileName); }, "File not found."},
        {"read-only", [] { chmod(TopListFileName, 0444); }, "File access denied."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        std::error_code ignored;
        std::filesystem::remove_all("replays", ignored);
        chmod(TopListFileName, 0644);
        WriteTopList(TopListFileName, DefaultTopList());
        c.damage();
        ImmutableFlag flag(TopListFileName); // as read-only for root
        if (std::string(c.name) == "read-only" && !flag.Set()) continue;
        if (form->View.Screen != ScreenPlaying) StartGame(); // the fixture's game first
        Quiet();
        form->Game.Missed = 14;
        form->Game.Score = 30000;
        form->Game.GradeY = Height() - GradeHeight() - 2;
        Tick();
        EXPECT_EQ(errors, std::vector<std::string>{AboutFile(c.message, "toplist.sav")});
        EXPECT_EQ(form->Game.Missed, 15);
        EXPECT_FALSE(form->Timer.Enabled());
        EXPECT_EQ(form->View.Screen, ScreenMainMenu);
        EXPECT_FALSE(form->View.CanResume) << "the game has ended";
        EXPECT_NE(Pixel(5, 5), 0) << "the main menu's picture";
        EXPECT_EQ(ReadReplayFile(LastReplayFile()).Result.Score, 30000);
        // The menu answers its keys, and the box does not come back.
        Keys({VK_DOWN, VK_UP, VK_ESCAPE});
        EXPECT_EQ(errors.size(), 1u) << errors.back();
        EXPECT_EQ(form->View.Screen, ScreenMainMenu);
        EXPECT_EQ(form->View.MenuItem, 1);
    }
    chmod(TopListFileName, 0644);
}

TEST_F(PlayfieldTest, RocketFoundAboveTheTopIsRetiredButStillHits)
{
    struct Case {
        const char* name;
        int32_t shotY, shotX;
        bool hit, flying;
    } cases[] = {
        {"above the top, under the grade", -1, 200, true, false},
        {"above the top, beside the grade", -1, 300, false, false},
        {"at the top edge it still flies", 0, 300, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->Game.Speed = 3;
        form->Game.Score = 0;
        form->Game.ShotDown = 0;
        form->Game.BlastFrame = -1;
        form->Game.PlayerX = 450;
        form->Game.GradeIndex = 4;
        form->Game.TeacherX = 200;
        form->Game.GradeY = 150;
        form->Game.ShotFlying = true;
        form->Game.ShotX = c.shotX;
        form->Game.ShotY = c.shotY;
        Tick();
        EXPECT_EQ(form->Game.ShotFlying, c.flying);
        EXPECT_EQ(form->Game.ShotY, c.shotY - 3);
        if (c.hit) {
            EXPECT_EQ(form->Game.Score, 600);
            EXPECT_EQ(form->Game.ShotDown, 1);
            EXPECT_EQ(form->Game.BlastX, 200);
            EXPECT_EQ(form->Game.BlastY, -4);
            EXPECT_EQ(form->Game.BlastFrame, 5) << "the first of six frames on show";
            ExpectNewGrade();
            // Each tick after shows the next frame, the sixth is the last.
            for (int8_t next : {4, 3, 2, 1, 0, -1, -1}) {
                Tick();
                EXPECT_EQ(form->Game.BlastFrame, next);
            }
        } else {
            EXPECT_EQ(form->Game.Score, 0);
            EXPECT_EQ(form->Game.ShotDown, 0);
            EXPECT_EQ(form->Game.BlastFrame, -1);
            EXPECT_EQ(form->Game.GradeY, 153);
        }
    }
}

TEST_F(PlayfieldTest, CatchAndHitInOneTickBothScore)
{
    // Find a seed whose next teacher brings a grade 5, and where it will hang.
    uint32_t seed = 1;
    uint16_t teacher = 0;
    int32_t teacherX = 0;
    for (;; ++seed) {
        RandSeed(seed);
        teacher = uint16_t(Random(10));
        if (Random(5) != 4) continue;
        teacherX = Random(Width() - form->ProfesorList.Items(teacher).Width());
        break;
    }
    struct Case {
        const char* name;
        int32_t caughtBefore;
        int32_t score;
    } cases[] = {
        {"at speed 3", 0, 3 * 200 + 3 * 200},
        {"the 50th catch scores at 3, the hit after it at 4", 49, 3 * 200 + 4 * 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->Game.Speed = 3;
        form->Game.Score = 0;
        form->Game.ShotDown = 0;
        form->Game.GradesCaught = c.caughtBefore;
        form->Game.GradeSum = c.caughtBefore;
        form->Game.PlayerX = 200;
        GradeFallingOnStudent(0); // a grade 1, +200 x Speed when caught
        form->Game.ShotFlying = true;
        form->Game.ShotX = teacherX; // in the columns of the grade that the catch brings
        form->Game.ShotY = 0;        // and above its bottom edge
        RandSeed(seed);
        Tick();

        EXPECT_EQ(form->Game.GradesCaught, c.caughtBefore + 1);
        EXPECT_EQ(form->Game.ShotDown, 1);
        EXPECT_EQ(form->Game.Score, c.score);
        EXPECT_EQ(form->Game.BlastX, teacherX);
        EXPECT_FALSE(form->Game.ShotFlying);
    }
}

TEST_F(PlayfieldTest, GameSoundsOnlyWithSoundOn)
{
    enum Event { Fire, CatchGood, CatchBad, ShootDown };
    struct Case {
        const char* name;
        Event event;
        int first, last; // the event plays one of these items
    } cases[] = {
        {"fire", Fire, 13, 14},
        {"catch a grade 3", CatchGood, 4, 6},
        {"catch a grade 4", CatchBad, 7, 9},
        {"shoot down", ShootDown, 10, 12},
    };
    EXPECT_EQ(Requests(form->GameWave, 0, 14), 0) << "a game started with the sound off has no greeting";
    for (bool soundOn : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (soundOn ? ", sound on" : ", sound off"));
            form->Settings.SoundOn = soundOn;
            form->Game.ShotFlying = false;
            form->Game.PlayerX = 100;
            form->Game.TeacherX = 400;
            form->Game.GradeY = 150;
            Hold(VK_UP, c.event == Fire);
            if (c.event == CatchGood || c.event == CatchBad) {
                form->Game.PlayerX = 200;
                GradeFallingOnStudent(c.event == CatchGood ? 2 : 3);
            }
            if (c.event == ShootDown) RocketUnderGrade(2, 200);

            const int before = Requests(form->GameWave, 0, 14);
            const int beforeEvent = Requests(form->GameWave, c.first, c.last);
            Tick();
            EXPECT_EQ(Requests(form->GameWave, c.first, c.last) - beforeEvent, soundOn ? 1 : 0);
            EXPECT_EQ(Requests(form->GameWave, 0, 14) - before, soundOn ? 1 : 0);
        }
    }
    Hold(VK_UP, false);
    EXPECT_EQ(Requests(form->MenuWave, 0, 1), 0);
}

TEST_F(PlayfieldTest, EachSoundEventPlaysOneOfItsGroupEveryMemberAndNothingElse)
{
    // Silent, so the greeting is not waited for; every request is still counted.
    form->DXSound1.Finalize();
    form->Settings.SoundOn = true;
    const auto catchGrade = [this](int gradeIndex) {
        form->Game.PlayerX = 200;
        GradeFallingOnStudent(gradeIndex);
        Tick();
    };
    struct Case {
        const char* event;
        std::function<void()> act;
        std::set<std::string> group; // the sounds the event may play, by name
    } cases[] = {
        {"a game resumes",
         [this] {
             Keys({VK_ESCAPE, VK_UP, VK_UP, VK_RETURN});
         },
         {"hello", "hello1", "hello2", "hello3"}},
        {"a rocket is fired",
         [this] {
             Tick(); // the fire key up once since the game went on
             Hold(VK_UP);
             Tick();
             Hold(VK_UP, false);
         },
         {"fire1", "fire2"}},
        {"a grade 1 is caught", [&] { catchGrade(0); }, {"dobra", "dobra1", "dobra2"}},
        {"a grade 2 is caught", [&] { catchGrade(1); }, {"dobra", "dobra1", "dobra2"}},
        {"a grade 3 is caught", [&] { catchGrade(2); }, {"dobra", "dobra1", "dobra2"}},
        {"a grade 4 is caught", [&] { catchGrade(3); }, {"no", "stupid", "ops"}},
        {"a grade 5 is caught", [&] { catchGrade(4); }, {"no", "stupid", "ops"}},
        {"a grade is shot down",
         [this] {
             RocketUnderGrade(2, 200);
             Tick();
         },
         {"bum0", "bum1", "bum2"}},
    };
    TDXWaveList& sounds = form->GameWave;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        std::set<std::string> heard;
        for (int n = 0; n < 60; ++n) {
            Quiet();
            form->Game.Missed = 0; // no game ends on the way
            std::vector<int> before;
            for (int i = 0; i < sounds.Count(); ++i) before.push_back(sounds.Items(i).PlayRequests());
            c.act();
            int requests = 0;
            for (int i = 0; i < sounds.Count(); ++i) {
                const int played = sounds.Items(i).PlayRequests() - before[size_t(i)];
                requests += played;
                if (played) {
                    heard.insert(sounds.Items(i).Name);
                    EXPECT_EQ(c.group.count(sounds.Items(i).Name), 1u) << "played " << sounds.Items(i).Name;
                }
            }
            ASSERT_EQ(requests, 1) << "time " << n + 1;
        }
        EXPECT_EQ(heard, c.group);
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The tick plays from the sizes it is given: without a window (--verify)
// the pictures' own headers give them, and they are the window's.
TEST_F(PlayfieldTest, TheBuiltInWorldIsTheOneTheWindowShows)
{
    const GameWorld& built = BuiltInWorld();
    const GameWorld window = form->World();
    EXPECT_EQ(built.FieldWidth, 640);
    EXPECT_EQ(built.FieldHeight, 480);
    EXPECT_EQ(window.FieldWidth, 640);
    EXPECT_EQ(window.FieldHeight, 480);
    auto same = [](const auto& a, const auto& b, const char* list) {
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_GT(a[i].Width, 0) << list << " " << i;
            EXPECT_EQ(a[i].Width, b[i].Width) << list << " " << i;
            EXPECT_EQ(a[i].Height, b[i].Height) << list << " " << i;
        }
    };
    same(built.Students, window.Students, "student");
    same(built.Teachers, window.Teachers, "teacher");
    same(built.Grades, window.Grades, "grade");
}

// A sink that writes down the groups it is asked to play.
class HeardSounds final : public TickSounds {
public:
    void Play(Catalogue::Group group) override { Heard.push_back(group.First); }
    std::vector<int> Heard;
};

// No window at all: a playfield of 100 x 60 with pictures of 10 x 10.
TEST(TickWithoutAWindow, PlaysOnTheWorldItIsGiven)
{
    GameWorld world;
    world.FieldWidth = 100;
    world.FieldHeight = 60;
    for (auto& p : world.Students) p = {10, 10};
    for (auto& p : world.Teachers) p = {10, 10};
    for (auto& p : world.Grades) p = {10, 10};
    GameState game;
    game.Speed = 1;
    game.PlayerY = 50;
    game.PlayerX = 80;
    game.PlayerMaxX = 90;
    game.TeacherX = 10;
    game.GradeIndex = 4;
    game.GradeY = 45; // its bottom at 55 once it has fallen: past the student's top, but far to the side
    HeardSounds sounds;
    RandSeed(5);
    TickGame(game, TickUp | TickRight, world, &sounds);
    EXPECT_EQ(game.PlayerX, 83);     // 80 + speed 1 + 2
    EXPECT_EQ(game.ShotX, 83 + 5);   // from the middle of a student 10 wide
    EXPECT_EQ(game.ShotY, 50 - 1);   // fired and climbed at once
    EXPECT_EQ(game.Missed, 0);
    EXPECT_EQ(sounds.Heard, std::vector<int>{Catalogue::Launch.First});
    // Five ticks on, the grade's bottom passes 60, the foot of this playfield
    // (not the 480 of the window): a miss, and a new grade below its teacher.
    for (int i = 0; i < 5 && game.Missed == 0; ++i) TickGame(game, 0, world, nullptr);
    EXPECT_EQ(game.Missed, 1);
    EXPECT_EQ(game.GradeY, 10);
    EXPECT_LT(game.TeacherX, 90);
}

} // namespace
