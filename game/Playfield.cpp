// SPDX-License-Identifier: GPL-3.0-or-later
// The game itself: a new teacher and grade, a new game, starting the loop, and one tick.
#include "assets/Catalogue.h"
#include "common/Random.h"
#include "game/Form1.h"

namespace {

constexpr int kCatchesPerSpeedUp = 50;
constexpr int kRocketWidth = 12;
// BlastFrame counts the blast's frames down to 0, one a tick (zobraz).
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
    TeacherIndex = uint16_t(Random(Catalogue::Teachers));
    GradeIndex = uint16_t(Random(Catalogue::Grades));
    GradeY = ProfesorList.Items(TeacherIndex).Height();
    TeacherX = Random(DXDraw1.SurfaceWidth() - ProfesorList.Items(TeacherIndex).Width());
}

void TForm1::NovaHra()
{
    BlastFrame = -1;
    FivesCaught = 0;
    GradeSum = 0;
    GradesCaught = 0;
    Missed = 0;
    ShotDown = 0;
    Score = 0;
    Average = 0.0;
    ShotFlying = false;
    PlayerMaxX = DXDraw1.SurfaceWidth() - LidiList.Items(StudentIndex).Width();
    PlayerX = Random(PlayerMaxX);
    CtiRychlost();
    Speed = MovingSpeed(Speed); // the file keeps its 0 until the player changes it
}

void TForm1::SpustHru()
{
    Screen = ScreenPlaying;
    Paused = false;
    ShowingResult = false;
    // The button that starts, continues or loads a game (A is also fire)
    // fires only once it has been let go.
    HeldOver = TickUp;
    Timer.SetEnabled(true);
    zobraz();
    CanResume = false;
    // The greeting holds the game until it has been said.
    if (SoundOn) PlayOneOf(GameWave, Catalogue::Greetings, true);
}

void TForm1::TimerTimer(int /*LagCount*/)
{
    // Speed is read at each step: a catch that raises it also speeds up the
    // rocket in the same tick, and a hit in that tick scores with the new value.
    // The keys as this tick sees them: the keyboard's, recorded, or a replay's.
    const uint8_t keys = TickKeys();
    auto down = [keys](uint8_t key) { return (keys & key) != 0; };

    // The student steps whenever it is inside its bound before the step.
    if (down(TickRight) && PlayerX < PlayerMaxX) PlayerX = Wrap(int64_t(PlayerX) + Speed + 2);
    if (down(TickLeft) && PlayerX > 0) PlayerX = Wrap(int64_t(PlayerX) - Speed - 2);

    if (down(TickUp) && !ShotFlying) {
        ShotX = Wrap(int64_t(PlayerX) + LidiList.Items(StudentIndex).Width() / 2);
        ShotY = PlayerY;
        ShotFlying = true;
        if (SoundOn) PlayOneOf(GameWave, Catalogue::Launch, false);
    }

    GradeY = Wrap(int64_t(GradeY) + Speed);

    // Catch: the grade's bottom below the student's top, the two overlapping sideways.
    {
        const int32_t gw = ZnamkaList.Items(GradeIndex).Width();
        const int32_t gh = ZnamkaList.Items(GradeIndex).Height();
        const int32_t sw = LidiList.Items(StudentIndex).Width();
        if (Wrap(int64_t(GradeY) + gh) > PlayerY && PlayerX < Wrap(int64_t(TeacherX) + gw) &&
            Wrap(int64_t(PlayerX) + sw) > TeacherX) {
            if (SoundOn) PlayOneOf(GameWave, GradeIndex < 3 ? Catalogue::GoodCatch : Catalogue::BadCatch, false);
            Score = AddScore(Score, kCaughtScore[GradeIndex] * int32_t(Speed));
            if (GradeIndex == 4) FivesCaught = Wrap(int64_t(FivesCaught) + 1);
            GradesCaught = Wrap(int64_t(GradesCaught) + 1);
            GradeSum = Wrap(int64_t(GradeSum) + GradeIndex + 1);
            if (GradesCaught % kCatchesPerSpeedUp == 0) Speed = MovingSpeed(uint16_t(Speed + 1));
            // A count brought in below zero gives no average, as a count of zero does.
            Average = GradesCaught > 0 ? double(GradeSum) / double(GradesCaught) : 0.0;
            NovejProfesor();
        }
    }

    // The rocket: retired once above the top edge, but moved and tested once more.
    if (ShotFlying) {
        if (ShotY < 0) ShotFlying = false;
        ShotY = Wrap(int64_t(ShotY) - Speed);
        const int32_t gw = ZnamkaList.Items(GradeIndex).Width();
        const int32_t gh = ZnamkaList.Items(GradeIndex).Height();
        if (ShotY < Wrap(int64_t(GradeY) + gh) && ShotX < Wrap(int64_t(TeacherX) + gw) &&
            Wrap(int64_t(ShotX) + kRocketWidth) > TeacherX) {
            ShotFlying = false;
            Score = AddScore(Score, kShotDownScore[GradeIndex] * int32_t(Speed));
            NovejProfesor();
            ShotDown = uint16_t(ShotDown + 1);
            BlastX = ShotX;
            BlastY = ShotY;
            if (SoundOn) PlayOneOf(GameWave, Catalogue::Blast, false);
            BlastFrame = kBlastFrames;
        }
    }

    // Miss: the grade's bottom edge past the bottom of the playfield.
    if (Wrap(int64_t(GradeY) + ZnamkaList.Items(GradeIndex).Height()) > DXDraw1.SurfaceHeight()) {
        Missed = Wrap(int64_t(Missed) + 1);
        NovejProfesor();
    }

    zobraz();
    TickDone();

    // A replay's game ends without a word to the top list.
    if (Missed >= MissesPerGame && !Play) {
        Timer.SetEnabled(false);
        FinishReplay();
        try {
            UlozTopList();
        } catch (...) {
            KeepReplay();
            throw;
        }
        KeepReplay();
        Screen = ScreenTopList;
        ShowingResult = true;
        ZobrazTopList();
    }
}
