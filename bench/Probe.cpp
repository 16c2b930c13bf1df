// The game as a whole process, for start-up time and peak memory:
//   probe menu  - ends as soon as the first main menu has been presented;
//   probe game  - then plays a game for a few seconds of ticks and ends.
// Prints the peak resident memory (kB) at the end. Runs in the current folder,
// which must be laid out like the game's working folder.
#include "BenchForm.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const bool play = argc > 1 && std::strcmp(argv[1], "game") == 0;
    TSystemClock clock;
    TApplication app(clock);
    app.Initialize();
    TForm1 form(app);
    form.StartTimer.OnTimer = [&] {
        form.StartTimerTimer();
        if (form.StartTimer.Enabled()) return; // not drawn yet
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
