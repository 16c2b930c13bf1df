// SPDX-License-Identifier: GPL-3.0-or-later
// The game itself: a new teacher and grade, a new game, starting the loop,
// one tick, and the loop's timer that ticks, paints and ends a game.
#include "assets/Catalogue.h"
#include "common/Random.h"
#include "game/Form1.h"

namespace {

constexpr int kCatchesPerSpeedUp = 50;
constexpr int kRocketWidth = 12;
// A hit shows the blast's first frame; each tick after shows the next, down to 0.
constexpr int8_t kBlastFrames = int8_t(Catalogue::BlastFrames.Count - 1);

// Score changes per grade (GradeIndex 0 to 4), in multiples of Speed.
constexpr int32_t kCaughtScore[5] = {200, 100, 0, -50, -100};
constexpr int32_t kShotDownScore[5] = {-100, -50, 0, 100, 200};

// Every sum of the tick is 32-bit and wraps around like the machine's
// arithmetic, also for values brought in from an edited saved game.
int32_t Wrap(int64_t sum) { return int32_t(uint32_t(uint64_t(sum))); }
int32_t AddScore(int32_t score, int32_t points) { return Wrap(int64_t(score) + points); }

// One sound of the group, picked at random; with `wait`, returns when it has ended.
void PlayOneOf(TDXWaveList& list, Catalogue::Group group, bool wait)
{
    list.Items(group.First + SoundRandom(group.Count)).Play(wait);
}

} // namespace

void TForm1::NovejProfesor()
{
    Game.TeacherIndex = uint16_t(Random(Catalogue::Teachers));
    Game.GradeIndex = uint16_t(Random(Catalogue::Grades));
    Game.GradeY = ProfesorList.Items(Game.TeacherIndex).Height();
    Game.TeacherX = Random(DXDraw1.SurfaceWidth() - ProfesorList.Items(Game.TeacherIndex).Width());
}

void TForm1::NovaHra()
{
    Game.BlastFrame = -1;
    Game.FivesCaught = 0;
    Game.GradeSum = 0;
    Game.GradesCaught = 0;
    Game.Missed = 0;
    Game.ShotDown = 0;
    Game.Score = 0;
    Game.Average = 0.0;
    Game.ShotFlying = false;
    Game.PlayerMaxX = DXDraw1.SurfaceWidth() - LidiList.Items(Game.StudentIndex).Width();
    Game.PlayerX = Random(Game.PlayerMaxX);
    CtiRychlost();
    Game.Speed = GameState::MovingSpeed(Game.Speed); // the file keeps its 0 until the player changes it
}

void TForm1::SpustHru()
{
    View.Screen = ScreenPlaying;
    View.Paused = false;
    View.ShowingResult = false;
    // The button that starts, continues or loads a game (A is also fire)
    // fires only once it has been let go.
    View.HeldOver = TickUp;
    Timer.SetEnabled(true);
    zobraz();
    View.CanResume = false;
    // The greeting holds the game until it has been said.
    if (Settings.SoundOn) PlayOneOf(GameWave, Catalogue::Greetings, true);
}

void TForm1::TimerTimer(int /*LagCount*/)
{
    Tick(TickKeys());
    zobraz();
    Replays.AfterTick(Game);
    if (Game.Over()) EndGame();
}

void TForm1::EndGame()
{
    Timer.SetEnabled(false);
    Replays.FinishRecording(Game);
    try {
        UlozTopList();
    } catch (...) {
        Replays.KeepAsLast();
        throw;
    }
    Replays.KeepAsLast();
    View.Screen = ScreenTopList;
    View.ShowingResult = true;
    ZobrazTopList();
}

uint8_t TForm1::TickKeys()
{
    uint8_t down = 0;
    if (GetAsyncKeyState(VK_LEFT) < 0) down |= TickLeft;
    if (GetAsyncKeyState(VK_RIGHT) < 0) down |= TickRight;
    if (GetAsyncKeyState(VK_UP) < 0) down |= TickUp;
    View.HeldOver &= down; // let go: counts again from the next press
    const uint8_t keys = uint8_t(down & ~View.HeldOver);
    Replays.RecordKeys(keys);
    return keys;
}

void TForm1::Tick(uint8_t keys)
{
    // The blast's frame shown by the last tick has had its turn.
    if (Game.BlastFrame >= 0) --Game.BlastFrame;

    // Speed is read at each step: a catch that raises it also speeds up the
    // rocket in the same tick, and a hit in that tick scores with the new value.
    auto down = [keys](uint8_t key) { return (keys & key) != 0; };

    // The student steps whenever it is inside its bound before the step.
    if (down(TickRight) && Game.PlayerX < Game.PlayerMaxX) Game.PlayerX = Wrap(int64_t(Game.PlayerX) + Game.Speed + 2);
    if (down(TickLeft) && Game.PlayerX > 0) Game.PlayerX = Wrap(int64_t(Game.PlayerX) - Game.Speed - 2);

    if (down(TickUp) && !Game.ShotFlying) {
        Game.ShotX = Wrap(int64_t(Game.PlayerX) + LidiList.Items(Game.StudentIndex).Width() / 2);
        Game.ShotY = Game.PlayerY;
        Game.ShotFlying = true;
        if (Settings.SoundOn) PlayOneOf(GameWave, Catalogue::Launch, false);
    }

    Game.GradeY = Wrap(int64_t(Game.GradeY) + Game.Speed);

    // Catch: the grade's bottom below the student's top, the two overlapping sideways.
    {
        const int32_t gw = ZnamkaList.Items(Game.GradeIndex).Width();
        const int32_t gh = ZnamkaList.Items(Game.GradeIndex).Height();
        const int32_t sw = LidiList.Items(Game.StudentIndex).Width();
        if (Wrap(int64_t(Game.GradeY) + gh) > Game.PlayerY && Game.PlayerX < Wrap(int64_t(Game.TeacherX) + gw) &&
            Wrap(int64_t(Game.PlayerX) + sw) > Game.TeacherX) {
            if (Settings.SoundOn)
                PlayOneOf(GameWave, Game.GradeIndex < 3 ? Catalogue::GoodCatch : Catalogue::BadCatch, false);
            Game.Score = AddScore(Game.Score, kCaughtScore[Game.GradeIndex] * int32_t(Game.Speed));
            if (Game.GradeIndex == 4) Game.FivesCaught = Wrap(int64_t(Game.FivesCaught) + 1);
            Game.GradesCaught = Wrap(int64_t(Game.GradesCaught) + 1);
            Game.GradeSum = Wrap(int64_t(Game.GradeSum) + Game.GradeIndex + 1);
            if (Game.GradesCaught % kCatchesPerSpeedUp == 0)
                Game.Speed = GameState::MovingSpeed(uint16_t(Game.Speed + 1));
            // A count brought in below zero gives no average, as a count of zero does.
            Game.Average = Game.GradesCaught > 0 ? double(Game.GradeSum) / double(Game.GradesCaught) : 0.0;
            NovejProfesor();
        }
    }

    // The rocket: retired once above the top edge, but moved and tested once more.
    if (Game.ShotFlying) {
        if (Game.ShotY < 0) Game.ShotFlying = false;
        Game.ShotY = Wrap(int64_t(Game.ShotY) - Game.Speed);
        const int32_t gw = ZnamkaList.Items(Game.GradeIndex).Width();
        const int32_t gh = ZnamkaList.Items(Game.GradeIndex).Height();
        if (Game.ShotY < Wrap(int64_t(Game.GradeY) + gh) && Game.ShotX < Wrap(int64_t(Game.TeacherX) + gw) &&
            Wrap(int64_t(Game.ShotX) + kRocketWidth) > Game.TeacherX) {
            Game.ShotFlying = false;
            Game.Score = AddScore(Game.Score, kShotDownScore[Game.GradeIndex] * int32_t(Game.Speed));
            NovejProfesor();
            Game.ShotDown = uint16_t(Game.ShotDown + 1);
            Game.BlastX = Game.ShotX;
            Game.BlastY = Game.ShotY;
            if (Settings.SoundOn) PlayOneOf(GameWave, Catalogue::Blast, false);
            Game.BlastFrame = kBlastFrames;
        }
    }

    // Miss: the grade's bottom edge past the bottom of the playfield.
    if (Wrap(int64_t(Game.GradeY) + ZnamkaList.Items(Game.GradeIndex).Height()) > DXDraw1.SurfaceHeight()) {
        Game.Missed = Wrap(int64_t(Game.Missed) + 1);
        NovejProfesor();
    }
}
