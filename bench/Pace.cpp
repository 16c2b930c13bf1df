// The pace of the game loop: a game runs in the real application loop on the
// real clock for a number of seconds; prints ticks per second and the worst
// gap between two ticks.
#include "BenchForm.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>
#include <unistd.h>

int main(int argc, char** argv)
{
    double seconds = argc > 1 ? std::atof(argv[1]) : 12.0;
    std::string assets = std::getenv("BRELOVKA_ASSETS") ? std::getenv("BRELOVKA_ASSETS") : BRELOVKA_ASSETS_DIR;
    auto dir = std::filesystem::temp_directory_path() / ("brelovka-pace-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    PrepareFolder(assets);

    TSystemClock clock;
    TApplication app(clock);
    app.Initialize();
    TForm1 form(app);
    app.CreateForm(form);
    form.StartTimerTimer();
    StartGame(form);
    // Measure the loop whether or not a window manager gives the window the focus.
    form.Timer.ActiveOnly = false;

    std::vector<uint64_t> ticks;
    ticks.reserve(size_t(seconds * 100));
    auto onTick = form.Timer.OnTimer;
    form.Timer.OnTimer = [&](int lag) {
        ticks.push_back(clock.Now());
        if (form.Missed >= 14) form.Missed = 0; // keep the game going
        onTick(lag);
        if (double(ticks.back() - ticks.front()) >= seconds * 1e9) form.Close();
    };
    app.Run(form);

    // A gap of more than one and a half frames is a tick that came late.
    uint64_t worst = 0;
    int late = 0;
    for (size_t i = 1; i < ticks.size(); ++i) {
        worst = std::max(worst, ticks[i] - ticks[i - 1]);
        if (ticks[i] - ticks[i - 1] > 25000000) ++late;
    }
    double span = double(ticks.back() - ticks.front()) / 1e9;
    std::printf("pace: %zu ticks in %.3f s = %.2f ticks/s, worst gap %.2f ms, %d gaps over 25 ms\n", ticks.size() - 1,
                span, double(ticks.size() - 1) / span, double(worst) / 1e6, late);
    std::filesystem::current_path("/");
    std::filesystem::remove_all(dir);
    return 0;
}
