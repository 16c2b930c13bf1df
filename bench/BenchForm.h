// The game window as the benchmarks drive it: made in the current folder like
// the real program, with the start files it needs written there first.
#pragma once

#include "game/Form1.h"

#include <string>

// Writes presetb.sav (windowed, sound off), presetr.sav (speed 3), a top list
// and images/ (copied from `assetsDir`/images) into the current folder.
void PrepareFolder(const std::string& assetsDir);

// Starts a game with the middle student, as Enter on the student choice does.
void StartGame(TForm1& form);

// The process's peak resident memory in kB (VmHWM).
long PeakRssKb();
