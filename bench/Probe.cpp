// SPDX-License-Identifier: GPL-3.0-or-later
// The game as a whole process, for start-up time and peak memory:
//   probe menu [LAUNCH_NS] - ends as soon as the first main menu has been presented;
//   probe game             - then plays a game for a few seconds of ticks and ends.
// With LAUNCH_NS (the launcher's CLOCK_REALTIME in nanoseconds just before it
// started this process) it prints the milliseconds from then to the first
// presented main menu. Prints the peak resident memory (kB) at the end. Like
// the game, it prepares its data folder (here the current folder) after the
// display is open and before the window is made.
#include "BenchForm.h"

#include "common/DataFolder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {
double MsSince(const char* launchNs)
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return (double(now.tv_sec) * 1e9 + double(now.tv_nsec) - std::strtod(launchNs, nullptr)) / 1e6;
}
} // namespace

int main(int argc, char** argv)
{
    const bool play = argc > 1 && std::strcmp(argv[1], "game") == 0;
    TSystemClock clock;
    TApplication app(clock);
    app.Initialize();
    PrepareDataFolder(DataFolderPath("."));
    TForm1 form(app);
    form.StartTimer.OnTimer = [&] {
        form.StartTimerTimer();
        if (form.StartTimer.Enabled()) return; // not drawn yet
        if (!play && argc > 2) std::printf("first menu after %.1f ms\n", MsSince(argv[2]));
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
        if (form.Missed >= 14) form.Missed = 0;
        form.TimerTimer(lag);
        if (++ticks >= 300) form.Close();
    };
    app.CreateForm(form);
    app.Run(form);
    std::printf("peak rss %s: %ld kB\n", play ? "game" : "menu", PeakRssKb());
    return 0;
}
