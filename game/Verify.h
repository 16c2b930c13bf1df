// SPDX-License-Identifier: GPL-3.0-or-later
// brelovka --verify FILE: a replay played headless, as fast as it goes.
#pragma once

#include <cstdio>
#include <string>

// Plays the replay file and prints its result; 0 when it matches its
// recording, 1 when not, 2 when the file is no readable replay.
int VerifyReplayFile(const std::string& path, std::FILE* out, std::FILE* err);
