// SPDX-License-Identifier: GPL-3.0-or-later
// What a grade is worth, caught or shot down: the tick scores by it and the
// page on how to play shows it.
#pragma once

#include <cstdint>

// Score changes per grade (GradeIndex 0 to 4), in multiples of Speed.
inline constexpr int32_t kCaughtScore[5] = {200, 100, 0, -50, -100};
inline constexpr int32_t kShotDownScore[5] = {-100, -50, 0, 100, 200};
