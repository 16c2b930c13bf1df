// SPDX-License-Identifier: GPL-3.0-or-later
// The game window as the benchmarks drive it: made in the current folder like
// the real program, with the start files it needs written there first.
#pragma once

#include "game/Form1.h"

#include <string>

// Prepares the current folder as the game does (pictures from
// `assetsDir`/images), with the sound off.
void PrepareFolder(const std::string& assetsDir);

// Starts a game with the middle student, as Enter on the student choice does.
void StartGame(TForm1& form);

// The process's peak resident memory in kB (VmHWM).
long PeakRssKb();
