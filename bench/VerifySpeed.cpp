// SPDX-License-Identifier: GPL-3.0-or-later
// How fast a replay is verified, against the time its game took to play
// (60 ticks a second): the verification alone, in this process, the fastest
// of a few runs (the whole program's start is timed by verify.sh).
//   verify_bench FILE [runs]
#include "game/Verify.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [runs]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
    const Replay replay = ReadReplayFile(argv[1]);
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const std::string mismatch = CheckReplay(replay).Mismatch;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!mismatch.empty()) {
            std::fprintf(stderr, "differs at %s\n", mismatch.c_str());
            return 1;
        }
        best = std::min(best, seconds);
    }
    const double game = replay.Result.Ticks / 60.0;
    std::printf("verify: %u ticks (%.1f s of play) in %.2f ms = %.0fx real time\n", replay.Result.Ticks, game,
                best * 1e3, game / best);
    return 0;
}
