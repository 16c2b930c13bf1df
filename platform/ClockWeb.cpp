// SPDX-License-Identifier: GPL-3.0-or-later
// The clock in the browser (platform/Clock.h). The page cannot sleep: the
// browser's display frames pace the loop, whose passes tick only when a
// frame's turn has come or is a fraction of a frame away (TApplication::Step),
// so a flip goes ahead at once rather than spin the rest of that fraction.
#include "platform/Clock.h"

#include <emscripten.h>

TSystemClock::TSystemClock() {}

uint64_t TSystemClock::Now() { return uint64_t(emscripten_get_now() * 1e6); }

void TSystemClock::SleepUntil(uint64_t) {}
