// SPDX-License-Identifier: GPL-3.0-or-later
// The pace of the game loop and what its waiting costs. In one process, on
// the real clock, each for a number of seconds:
//   - a bare loop: fill, upload and present, paced by the same flip, so that
//     a stutter of the machine is told apart from one of the game's own;
//   - the main menu, waiting for keys: the processor time it takes;
//   - a game in the real application loop: ticks per second, the worst gap
//     between two ticks, and the processor time of the whole process.
// Prints one line for each.
#include "BenchForm.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>
#include <unistd.h>

namespace {

double CpuSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// "N ticks in S s = R ticks/s, worst gap W ms, G gaps over 25 ms" for the times of the ticks.
void PrintGaps(const char* name, const char* unit, const std::vector<uint64_t>& ticks)
{
    // A gap of more than one and a half frames is a tick that came late.
    uint64_t worst = 0;
    int late = 0;
    for (size_t i = 1; i < ticks.size(); ++i) {
        worst = std::max(worst, ticks[i] - ticks[i - 1]);
        if (ticks[i] - ticks[i - 1] > 25000000) ++late;
    }
    double span = double(ticks.back() - ticks.front()) / 1e9;
    std::printf("%s: %zu %s in %.3f s = %.2f %s/s, worst gap %.2f ms, %d gaps over 25 ms\n", name, ticks.size() - 1,
                unit, span, double(ticks.size() - 1) / span, unit, double(worst) / 1e6, late);
}

// The real clock, counting the processor time that its waits take (the spin,
// and falling asleep and waking up).
class MeteredClock : public TSystemClock {
public:
    void SleepUntil(uint64_t deadline) override
    {
        const double before = CpuSeconds();
        TSystemClock::SleepUntil(deadline);
        waitCpu += CpuSeconds() - before;
    }
    double waitCpu = 0;
};

} // namespace

int main(int argc, char** argv)
{
    double seconds = argc > 1 ? std::atof(argv[1]) : 12.0;
    std::string assets = std::getenv("BRELOVKA_ASSETS") ? std::getenv("BRELOVKA_ASSETS") : BRELOVKA_ASSETS_DIR;
    auto dir = std::filesystem::temp_directory_path() / ("brelovka-pace-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    PrepareFolder(assets);

    MeteredClock clock;
    TApplication app(clock);
    app.Initialize();
    TForm1 form(app);
    app.CreateForm(form);
    form.StartTimerTimer();

    // The bare loop on the game's own surface and clock.
    std::vector<uint64_t> frames;
    frames.reserve(size_t(seconds * 100));
    for (uint64_t start = clock.Now(); double(clock.Now() - start) < seconds * 1e9;) {
        app.ProcessMessages();
        form.DXDraw1.Fill(clBlack);
        form.DXDraw1.Flip();
        frames.push_back(clock.Now());
    }
    form.scr1();

    // The main menu for `seconds`, then a game for `seconds`.
    double menuCpu = 0, menuWall = 0, gameCpu = 0, waitAt = 0, gameWaitCpu = 0, tickCpu = 0;
    double cpuAt = CpuSeconds();
    uint64_t wallAt = clock.Now();
    TTimer menuTime(form);
    menuTime.Interval = int(seconds * 1000);
    menuTime.OnTimer = [&] {
        menuCpu = CpuSeconds() - cpuAt;
        menuWall = double(clock.Now() - wallAt) / 1e9;
        menuTime.SetEnabled(false);
        StartGame(form);
        // Measure the loop whether or not a window manager gives the window the focus.
        form.Timer.ActiveOnly = false;
    };
    menuTime.SetEnabled(true);

    std::vector<uint64_t> ticks;
    ticks.reserve(size_t(seconds * 100));
    auto onTick = form.Timer.OnTimer;
    form.Timer.OnTimer = [&](int lag) {
        if (ticks.empty()) {
            cpuAt = CpuSeconds();
            waitAt = clock.waitCpu;
        }
        ticks.push_back(clock.Now());
        if (form.Game.Missed >= 14) form.Game.Missed = 0; // keep the game going
        // The tick's own processor time: the whole tick less its wait for the frame.
        const double cpuBefore = CpuSeconds(), waitBefore = clock.waitCpu;
        onTick(lag);
        tickCpu += (CpuSeconds() - cpuBefore) - (clock.waitCpu - waitBefore);
        if (double(ticks.back() - ticks.front()) >= seconds * 1e9) {
            gameCpu = CpuSeconds() - cpuAt;
            gameWaitCpu = clock.waitCpu - waitAt;
            form.Close();
        }
    };
    app.Run(form);

    PrintGaps("pace", "ticks", ticks);
    PrintGaps("bare", "frames", frames);
    std::printf("cpu: game %.4f s over %.3f s with %zu ticks, menu %.4f s over %.3f s, the game's waits %.4f s, "
                "the ticks' own %.4f s\n",
                gameCpu, double(ticks.back() - ticks.front()) / 1e9, ticks.size() - 1, menuCpu, menuWall, gameWaitCpu,
                tickCpu);
    std::filesystem::current_path("/");
    std::filesystem::remove_all(dir);
    return 0;
}
