// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/DemoIdle.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr uint64_t kDemoIdleMs = 30000;
// The end-to-end tests shorten the idle time before the demo with this
// variable (milliseconds); it is no setting for players.
const char* const kDemoIdleVariable = "BRELOVKA_TEST_DEMO_IDLE_MS";
constexpr uint64_t kDemoLookMs = 1500; // the most one look of the demo timer counts

uint64_t DemoIdleLimitMs()
{
    const char* text = std::getenv(kDemoIdleVariable);
    if (!text || !*text) return kDemoIdleMs;
    char* end = nullptr;
    const unsigned long long ms = std::strtoull(text, &end, 10);
    return *end == '\0' && text[0] != '-' ? uint64_t(ms) : kDemoIdleMs;
}

} // namespace

void DemoIdle::Reset(uint64_t nowMs)
{
    idleMs_ = 0;
    lookMs_ = nowMs;
}

bool DemoIdle::Look(uint64_t nowMs, bool onMainMenu)
{
    // Idle time counts while the main menu is up and the loop runs: a modal
    // error box, which holds the loop, counts for no more than one look.
    const uint64_t since = nowMs > lookMs_ ? nowMs - lookMs_ : 0;
    lookMs_ = nowMs;
    if (!On || !onMainMenu) {
        idleMs_ = 0;
        return false;
    }
    idleMs_ += std::min(since, kDemoLookMs);
    return idleMs_ >= DemoIdleLimitMs();
}
