// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the bundled demo and the recorded games that the tests verify: a
// scripted player plays them through the real game, headless, and the game
// records them as it records every game. Each game is checked to be what it
// stands for before it is written.
//
//   brelovka-make-replays DIR    writes DIR/demo.rpl and DIR/<game>.rpl
#include "HeadlessGame.h"

#include "common/Random.h"
#include "game/Menus.h"
#include "game/ReplayFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

// The keys a steady player holds: under a good grade to catch it; under a bad
// one to shoot it, stepping aside before it lands. Every `letGo`-th grade of
// the game is let fall past, so that the game ends.
unsigned Player(const TForm1& f, int letGo)
{
    const int grade = f.Game.GradesCaught + f.Game.ShotDown + f.Game.Missed;
    const bool ignore = grade % letGo == letGo - 1;
    const bool bad = f.Game.GradeIndex >= 3;
    const int center = f.Game.PlayerX + 37;
    int target = f.Game.TeacherX + 6;
    const bool low = f.Game.GradeY + 35 > f.Game.PlayerY - 90;
    if (ignore || (bad && low)) target = f.Game.TeacherX >= 320 ? f.Game.TeacherX - 120 : f.Game.TeacherX + 130;
    unsigned keys = 0;
    const int step = f.Game.Speed + 2;
    if (center < target - step) keys |= 2;
    if (center > target + step) keys |= 1;
    if (bad && !ignore && !low && !f.Game.ShotFlying && center > target - 12 && center < target + 12) keys |= 4;
    return keys;
}

void Fail(const std::string& what) { throw std::runtime_error(what); }

// Ticks with the player's keys until the game ends or `ticks` have run.
void PlayOn(HeadlessGame& game, int letGo, int ticks = 1 << 30)
{
    for (int i = 0; i < ticks && game.Form().Timer.Enabled() && game.Form().View.Screen == ScreenPlaying; ++i)
        game.Tick(Player(game.Form(), letGo));
}

void SetSpeed(int speed)
{
    const uint8_t bytes[2] = {uint8_t(speed), 0};
    WriteFileBytes("presetr.sav", bytes, 2);
}

void NewGame(HeadlessGame& game)
{
    game.BackToMainMenu();
    game.Key(VK_RETURN); // Nová hra
    game.Key(VK_RETURN); // the middle student
    if (game.Form().View.Screen != ScreenPlaying) Fail("no game started");
}

void ChooseEntry(HeadlessGame& game, int entry)
{
    while (game.Form().View.MenuItem != entry) game.Key(VK_DOWN);
    game.Key(VK_RETURN);
}

struct Made {
    std::string name;
    std::function<void(HeadlessGame&)> play;
    std::function<void(const Replay&, HeadlessGame&)> check;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = std::filesystem::absolute(argv[1]);
    const Made games[] = {
        // A slow game for a newcomer to watch: speed 2, every fourth grade let go.
        {"demo",
         [](HeadlessGame& g) {
             SetSpeed(2);
             RandSeed(2026);
             NewGame(g);
             PlayOn(g, 4);
         },
         [](const Replay& r, HeadlessGame&) {
             if (r.Result.Ticks < 2 * 60 * 60 || r.Result.Ticks > 6 * 60 * 60) Fail("the demo is not a few minutes");
         }},
        {"new_game",
         [](HeadlessGame& g) {
             RandSeed(11);
             NewGame(g);
             PlayOn(g, 2);
         },
         [](const Replay& r, HeadlessGame&) {
             if (r.Start.Origin != ReplayNewGame) Fail("not a new game");
         }},
        // Saved after a while, then loaded: the recording starts at the loaded state.
        {"loaded_game",
         [](HeadlessGame& g) {
             RandSeed(12);
             NewGame(g);
             PlayOn(g, 3, 900);
             g.Key(VK_ESCAPE);
             ChooseEntry(g, EntrySave);
             RandSeed(13);
             ChooseEntry(g, EntryLoad);
             PlayOn(g, 3);
         },
         [](const Replay& r, HeadlessGame&) {
             if (r.Start.Origin != ReplayLoadedGame || r.Start.GradesCaught + r.Start.ShotDown == 0)
                 Fail("not a game loaded in its middle");
         }},
        // Suspended now and then, once with the speed raised in the options
        // meanwhile, and past 50 catches.
        {"suspends_speed_up",
         [](HeadlessGame& g) {
             RandSeed(14);
             NewGame(g);
             for (int pause = 0; g.Form().View.Screen == ScreenPlaying; ++pause) {
                 PlayOn(g, 9, 1500);
                 if (g.Form().View.Screen != ScreenPlaying) break;
                 g.Key(VK_ESCAPE);
                 if (pause == 1) {
                     ChooseEntry(g, EntryOptions);
                     while (g.Form().View.MenuItem != EntrySpeed) g.Key(VK_DOWN);
                     g.Key(VK_RETURN);
                     g.Key(VK_ESCAPE);
                 }
                 ChooseEntry(g, EntryContinue);
             }
         },
         [](const Replay& r, HeadlessGame&) {
             int resumes = 0;
             for (const ReplayRecord& rec : r.Records) resumes += rec.Type == ReplayRecord::Resume;
             if (resumes < 2 || r.Result.Caught <= 50) Fail("not suspended, or not past 50 catches");
         }},
        // Good enough for the top five.
        {"top_five",
         [](HeadlessGame& g) {
             RandSeed(15);
             NewGame(g);
             PlayOn(g, 6);
         },
         [](const Replay& r, HeadlessGame&) {
             TTopList list{};
             ReadTopList(TopListFileName, list);
             bool kept = false;
             for (const TopListEntry& e : list)
                 kept = kept || (e.Score == r.Result.Score && std::filesystem::exists(ReplayFileOfEntry(e)));
             if (!kept) Fail("not in the top five with its replay");
         }},
        // Five minutes and more, for the benchmark.
        {"long_game",
         [](HeadlessGame& g) {
             RandSeed(16);
             SetSpeed(1);
             NewGame(g);
             PlayOn(g, 7);
         },
         [](const Replay& r, HeadlessGame&) {
             if (r.Result.Ticks < 5 * 60 * 60) Fail("shorter than five minutes");
         }},
    };
    try {
        for (const Made& m : games) {
            HeadlessGame game(BRELOVKA_IMAGES_DIR);
            m.play(game);
            if (!game.Errors.empty()) Fail(m.name + ": " + game.Errors.front());
            const Replay replay = ReadReplayFile(LastReplayFile());
            m.check(replay, game);
            if (!replay.Result.Finished) Fail(m.name + " did not finish");
            std::filesystem::copy_file(LastReplayFile(), out / (m.name + ".rpl"),
                                       std::filesystem::copy_options::overwrite_existing);
            std::printf("%s: score %d, caught %d, shot down %d, missed %d, %u ticks\n", m.name.c_str(),
                        replay.Result.Score, replay.Result.Caught, int(replay.Result.ShotDown), replay.Result.Missed,
                        replay.Result.Ticks);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brelovka-make-replays: %s\n", e.what());
        return 1;
    }
    return 0;
}
