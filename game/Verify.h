// SPDX-License-Identifier: GPL-3.0-or-later
// A replay played headless through the game's tick, as fast as it goes, and
// compared with its recording: brelovka --verify FILE. No window, no display,
// no sound.
#pragma once

#include "game/Replay.h"
#include "game/Simulation.h"

#include <cstdio>
#include <string>

// What a replay came to when played.
struct ReplayCheck {
    GameState Game;       // as its last tick left it
    ReplayResult Played;  // its result as played, ticks included
    std::string Mismatch; // the first difference from the recording, or ""
};
ReplayCheck CheckReplay(const Replay& replay, const GameWorld& world = BuiltInWorld());

// Plays the replay file and prints its result; 0 when it matches its
// recording, 1 when not, 2 when the file is no readable replay.
int VerifyReplayFile(const std::string& path, std::FILE* out, std::FILE* err);
