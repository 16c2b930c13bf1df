// SPDX-License-Identifier: GPL-3.0-or-later
// The one random generator of a program. Everything random in the game and in
// the utility draws from here, so a test can fix the sequence with RandSeed.
#pragma once

#include <cstdint>

void Randomize();             // seeds from the clock
void RandSeed(uint32_t seed); // seeds with a fixed value
int Random(int n);            // uniform in 0..n-1; 0 when n < 1
