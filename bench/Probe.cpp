// SPDX-License-Identifier: GPL-3.0-or-later
// The game as a whole process, for start-up time and peak memory:
//   probe menu [LAUNCH_NS] - ends as soon as the first main menu has been presented;
//   probe game             - then plays a game for a few seconds of ticks and ends.
// With LAUNCH_NS (the launcher's CLOCK_REALTIME in nanoseconds just before it
// started this process) it prints the milliseconds from then to the first
// presented main menu, and where they went: one line per step of the start on
// the main thread ("step MS ms CPU cpu NAME": its milliseconds, and the
// processor milliseconds the thread used in them; the steps add up to the
// whole), one per work done beside it on another thread ("beside ...", the
// same for that thread), and one per step the game takes once its first menu
// is up ("after ..."). Prints the peak resident memory (kB) at the end. It
// starts as the game does: display, data folder (here the current folder) and
// its lock, recovery of a saved game, then the window.
#include "BenchForm.h"

#include "common/DataFolder.h"
#include "common/FolderLock.h"
#include "common/StartUpTimes.h"
#include "game/SavedGame.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
void PrintStartUp(uint64_t launchNs)
{
    // The game marks its first frame itself; what it does after that (the
    // sound device) is printed as "after".
    bool after = false;
    for (size_t i = 0; i < StartUpTimes::Count(); ++i) {
        const StartUpTimes::Mark m = StartUpTimes::At(i);
        if (!m.beside && std::strcmp(m.phase, "first frame") == 0)
            std::printf("first menu after %.1f ms\n", double(m.end.wallNs - launchNs) / 1e6);
    }
    for (size_t i = 0; i < StartUpTimes::Count(); ++i) {
        const StartUpTimes::Mark m = StartUpTimes::At(i);
        const char* kind = m.beside ? "beside" : after ? "after" : "step";
        std::printf("%s %.2f ms %.2f cpu %s\n", kind, double(m.end.wallNs - m.begin.wallNs) / 1e6,
                    double(m.end.cpuNs - m.begin.cpuNs) / 1e6, m.phase);
        after = after || (!m.beside && std::strcmp(m.phase, "first frame") == 0);
    }
}
} // namespace

int main(int argc, char** argv)
{
    const bool play = argc > 1 && std::strcmp(argv[1], "game") == 0;
    const uint64_t launchNs = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 0;
    if (launchNs != 0) StartUpTimes::Begins(launchNs);
    StartUpTimes::Ends("process start to main");
    TPictureLoader menuPictures;
    TSystemClock clock;
    TApplication app(clock);
    app.OnDisplayOpen = [&] { TForm1::StartReadingMenuPictures(menuPictures, DataFolderPath(".")); };
    app.Initialize();
    PrepareDataFolder(DataFolderPath("."));
    if (!LockDataFolder(".")) return 1;
    StartUpTimes::Ends("data folder and lock");
    app.Guard([] { RecoverSavedGame(true); });
    StartUpTimes::Ends("recovery");
    TForm1 form(app, &menuPictures);
    form.StartTimer.OnTimer = [&] {
        form.StartTimerTimer();
        if (form.StartTimer.Enabled()) return; // not drawn yet
        if (!play && launchNs != 0) PrintStartUp(launchNs);
        if (!play) {
            form.Close();
            return;
        }
        StartGame(form);
        form.Timer.ActiveOnly = false;
    };
    int ticks = 0;
    form.Timer.OnTimer = [&](int lag) {
        KeyState[VK_UP] = true;
        if (form.Game.Missed >= 14) form.Game.Missed = 0;
        form.TimerTimer(lag);
        if (++ticks >= 300) form.Close();
    };
    app.CreateForm(form);
    app.Run(form);
    std::printf("peak rss %s: %ld kB\n", play ? "game" : "menu", PeakRssKb());
    return 0;
}
