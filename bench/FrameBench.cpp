// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one game tick with its whole frame (simulation, fill, pictures,
// the panel's texts, upload and present; the pacing wait left out by a fake
// clock) against a bare fill, upload and present of the same surface.
#include "BenchForm.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <unistd.h>

namespace {

struct Game {
    TFakeClock clock;
    TApplication app{clock};
    std::unique_ptr<TForm1> form;

    Game()
    {
        app.Initialize();
        form = std::make_unique<TForm1>(app);
        app.CreateForm(*form);
        form->StartTimerTimer();
        StartGame(*form);
    }
};

Game& TheGame()
{
    static Game game;
    return game;
}

void BM_BareFrame(benchmark::State& state)
{
    TForm1& form = *TheGame().form;
    for (auto _ : state) {
        form.DXDraw1.Fill(clBlack);
        form.DXDraw1.Flip();
    }
}

void BM_GameTick(benchmark::State& state)
{
    Game& game = TheGame();
    TForm1& form = *game.form;
    int ticks = 0;
    for (auto _ : state) {
        // Keep the game going: hold Up so rockets fly and blasts happen, walk
        // to and fro, and never let it end (the end writes the top list).
        KeyState[VK_UP] = true;
        KeyState[VK_RIGHT] = (ticks / 120) % 2 == 0;
        KeyState[VK_LEFT] = !KeyState[VK_RIGHT];
        if (form.Game.Missed >= 14) form.Game.Missed = 0;
        game.clock.AdvanceMs(16);
        form.Timer.DoTick(game.clock.NowMs());
        ++ticks;
    }
}

BENCHMARK(BM_BareFrame)->MinTime(2.0);
// The processor time of the whole process: the renderer may work in threads of its own.
BENCHMARK(BM_GameTick)->MinTime(2.0)->MeasureProcessCPUTime();

// Prints the figures and the ratio of the tick to its baseline.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter()
        : ConsoleReporter(OO_None)
    {
    }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            times_[run.benchmark_name()] = run.GetAdjustedRealTime();
            cpuTimes_[run.benchmark_name()] = run.GetAdjustedCPUTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        double bare = times_["BM_BareFrame/min_time:2.000"];
        double tick = times_["BM_GameTick/min_time:2.000/process_time"];
        double tickCpu = cpuTimes_["BM_GameTick/min_time:2.000/process_time"];
        if (bare > 0)
            std::printf("frame cost: tick %.1f us, bare frame %.1f us, ratio %.3f, tick processor time %.1f us\n",
                        tick / 1000, bare / 1000, tick / bare, tickCpu / 1000);
    }

private:
    std::map<std::string, double> times_;
    std::map<std::string, double> cpuTimes_;
};

} // namespace

int main(int argc, char** argv)
{
    // The game reads its files from the current folder: give it a private one.
    std::string assets = std::getenv("BRELOVKA_ASSETS") ? std::getenv("BRELOVKA_ASSETS") : BRELOVKA_ASSETS_DIR;
    auto dir = std::filesystem::temp_directory_path() / ("brelovka-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    PrepareFolder(assets);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::current_path("/");
    std::filesystem::remove_all(dir);
    return 0;
}
