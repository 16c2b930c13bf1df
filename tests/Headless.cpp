// SPDX-License-Identifier: GPL-3.0-or-later
// The tests of the platform and the game run headless: SDL's dummy video and
// audio drivers, unless the environment has already chosen others.
#include <cstdlib>

namespace {
struct Headless {
    Headless()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
} headless;
} // namespace
