// SPDX-License-Identifier: GPL-3.0-or-later
// The demo's idle time: how long the main menu has stood without a key. After
// 30 s of it the demo game plays, until a key.
#pragma once

#include <cstdint>

class DemoIdle {
public:
    bool On = true; // --no-demo turns it off

    // A key, or a screen other than the main menu: the idle time begins
    // again at `nowMs`.
    void Reset(uint64_t nowMs);
    // The demo timer looks, at `nowMs`, with the main menu up or not; true
    // when the demo is due.
    bool Look(uint64_t nowMs, bool onMainMenu);

private:
    uint64_t idleMs_ = 0; // time on the main menu without a key
    uint64_t lookMs_ = 0; // when the demo timer looked last
};
