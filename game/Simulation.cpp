// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Simulation.h"

#include "assets/Embedded.h"
#include "common/Exception.h"
#include "common/Random.h"
#include "game/Scoring.h"
#include "platform/BitmapCheck.h"

#include <string>

namespace {

constexpr int kCatchesPerSpeedUp = 50;
constexpr int kRocketWidth = 12;
// A hit shows the blast's first frame; each tick after shows the next, down to 0.
constexpr int8_t kBlastFrames = int8_t(Catalogue::BlastFrames.Count - 1);

// Every sum of the tick is 32-bit and wraps around like the machine's
// arithmetic, also for values brought in from an edited saved game.
int32_t Wrap(int64_t sum) { return int32_t(uint32_t(uint64_t(sum))); }
int32_t AddScore(int32_t score, int32_t points) { return Wrap(int64_t(score) + points); }

// A picture's size by its index in its list; an index past the list is the
// error that the list itself raises.
template <size_t Count>
PictureSize Size(const std::array<PictureSize, Count>& sizes, int index)
{
    if (index < 0 || size_t(index) >= Count)
        throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    return sizes[size_t(index)];
}

void Sound(TickSounds* sounds, Catalogue::Group group)
{
    if (sounds) sounds->Play(group);
}

template <size_t Count>
void ReadSizes(std::array<PictureSize, Count>& sizes, const EmbeddedFile (&files)[Count])
{
    for (size_t i = 0; i < Count; ++i)
        BitmapHeaderFits(files[i].Data, files[i].Size, files[i].Size, &sizes[i].Width, &sizes[i].Height);
}

} // namespace

const GameWorld& BuiltInWorld()
{
    static const GameWorld world = [] {
        GameWorld w;
        ReadSizes(w.Students, StudentPictures);
        ReadSizes(w.Teachers, TeacherPictures);
        ReadSizes(w.Grades, GradePictures);
        return w;
    }();
    return world;
}

void NewTeacher(GameState& game, const GameWorld& world)
{
    game.TeacherIndex = uint16_t(Random(Catalogue::Teachers));
    game.GradeIndex = uint16_t(Random(Catalogue::Grades));
    game.GradeY = Size(world.Teachers, game.TeacherIndex).Height;
    game.TeacherX = Random(world.FieldWidth - Size(world.Teachers, game.TeacherIndex).Width);
}

void NewGame(GameState& game, const GameWorld& world)
{
    game.BlastFrame = -1;
    game.FivesCaught = 0;
    game.GradeSum = 0;
    game.GradesCaught = 0;
    game.Missed = 0;
    game.ShotDown = 0;
    game.Score = 0;
    game.Average = 0.0;
    game.ShotFlying = false;
    game.PlayerMaxX = world.FieldWidth - Size(world.Students, game.StudentIndex).Width;
    game.PlayerX = Random(game.PlayerMaxX);
}

void TickGame(GameState& game, uint8_t keys, const GameWorld& world, TickSounds* sounds)
{
    // The blast's frame shown by the last tick has had its turn.
    if (game.BlastFrame >= 0) --game.BlastFrame;

    // Speed is read at each step: a catch that raises it also speeds up the
    // rocket in the same tick, and a hit in that tick scores with the new value.
    auto down = [keys](uint8_t key) { return (keys & key) != 0; };
    const PictureSize student = Size(world.Students, game.StudentIndex);

    // The student steps whenever it is inside its bound before the step.
    if (down(TickRight) && game.PlayerX < game.PlayerMaxX) game.PlayerX = Wrap(int64_t(game.PlayerX) + game.Speed + 2);
    if (down(TickLeft) && game.PlayerX > 0) game.PlayerX = Wrap(int64_t(game.PlayerX) - game.Speed - 2);

    if (down(TickUp) && !game.ShotFlying) {
        game.ShotX = Wrap(int64_t(game.PlayerX) + student.Width / 2);
        game.ShotY = game.PlayerY;
        game.ShotFlying = true;
        Sound(sounds, Catalogue::Launch);
    }

    game.GradeY = Wrap(int64_t(game.GradeY) + game.Speed);

    // Catch: the grade's bottom below the student's top, the two overlapping sideways.
    {
        const PictureSize grade = Size(world.Grades, game.GradeIndex);
        if (Wrap(int64_t(game.GradeY) + grade.Height) > game.PlayerY &&
            game.PlayerX < Wrap(int64_t(game.TeacherX) + grade.Width) &&
            Wrap(int64_t(game.PlayerX) + student.Width) > game.TeacherX) {
            Sound(sounds, game.GradeIndex < 3 ? Catalogue::GoodCatch : Catalogue::BadCatch);
            game.Score = AddScore(game.Score, kCaughtScore[game.GradeIndex] * int32_t(game.Speed));
            if (game.GradeIndex == 4) game.FivesCaught = Wrap(int64_t(game.FivesCaught) + 1);
            game.GradesCaught = Wrap(int64_t(game.GradesCaught) + 1);
            game.GradeSum = Wrap(int64_t(game.GradeSum) + game.GradeIndex + 1);
            if (game.GradesCaught % kCatchesPerSpeedUp == 0)
                game.Speed = GameState::MovingSpeed(uint16_t(game.Speed + 1));
            // A count brought in below zero gives no average, as a count of zero does.
            game.Average = game.GradesCaught > 0 ? double(game.GradeSum) / double(game.GradesCaught) : 0.0;
            NewTeacher(game, world);
        }
    }

    // The rocket: retired once above the top edge, but moved and tested once more.
    if (game.ShotFlying) {
        if (game.ShotY < 0) game.ShotFlying = false;
        game.ShotY = Wrap(int64_t(game.ShotY) - game.Speed);
        const PictureSize grade = Size(world.Grades, game.GradeIndex);
        if (game.ShotY < Wrap(int64_t(game.GradeY) + grade.Height) &&
            game.ShotX < Wrap(int64_t(game.TeacherX) + grade.Width) &&
            Wrap(int64_t(game.ShotX) + kRocketWidth) > game.TeacherX) {
            game.ShotFlying = false;
            game.Score = AddScore(game.Score, kShotDownScore[game.GradeIndex] * int32_t(game.Speed));
            NewTeacher(game, world);
            game.ShotDown = uint16_t(game.ShotDown + 1);
            game.BlastX = game.ShotX;
            game.BlastY = game.ShotY;
            Sound(sounds, Catalogue::Blast);
            game.BlastFrame = kBlastFrames;
        }
    }

    // Miss: the grade's bottom edge past the bottom of the playfield.
    if (Wrap(int64_t(game.GradeY) + Size(world.Grades, game.GradeIndex).Height) > world.FieldHeight) {
        game.Missed = Wrap(int64_t(game.Missed) + 1);
        NewTeacher(game, world);
    }
}
