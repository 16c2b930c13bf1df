// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Timers.h"

#include "platform/Forms.h"

#include <algorithm>

// Both timers attach to their form for as long as they live and run their handlers inside the call
// that passes the time in.
TDXTimer::TDXTimer(TForm& owner)
    : owner_(owner)
{
    owner_.AttachTimer(this);
}

TDXTimer::~TDXTimer() { owner_.DetachTimer(this); }

void TDXTimer::SetEnabled(bool enabled)
{
    if (enabled && !enabled_) {
        // The lag and the frame-rate window start again from now.
        uint64_t now = owner_.App().Clock().NowMs();
        lastTickMs_ = now;
        rateSinceMs_ = now;
        rateTicks_ = 0;
    }
    enabled_ = enabled;
}

void TDXTimer::DoTick(uint64_t nowMs)
{
    // A clock that stands still or steps back counts as 0, since the unsigned difference would
    // wrap.
    uint64_t elapsed = nowMs > lastTickMs_ ? nowMs - lastTickMs_ : 0;
    lastTickMs_ = nowMs;
    // Rounded down: 50 ms at Interval 16 gives 3, 10 ms gives 1.
    int lagCount = int(std::max<uint64_t>(1, elapsed / uint64_t(std::max(Interval, 1))));

    ++rateTicks_;
    uint64_t window = nowMs > rateSinceMs_ ? nowMs - rateSinceMs_ : 0;
    if (window >= 1000) {
        // Adding half the window rounds to nearest: 61 ticks in 1016 ms give 60.
        frameRate_ = int((uint64_t(rateTicks_) * 1000 + window / 2) / window);
        rateSinceMs_ = nowMs;
        rateTicks_ = 0;
    }
    if (OnTimer) OnTimer(lagCount);
}

TTimer::TTimer(TForm& owner)
    : owner_(owner)
{
    owner_.AttachTimer(this);
}

TTimer::~TTimer() { owner_.DetachTimer(this); }

void TTimer::SetEnabled(bool enabled)
{
    // Enabling a running timer leaves its due time alone.
    if (enabled && !enabled_) dueMs_ = owner_.App().Clock().NowMs() + uint64_t(std::max(Interval, 1));
    enabled_ = enabled;
}

bool TTimer::Poll(uint64_t nowMs)
{
    if (!enabled_ || nowMs < dueMs_) return false;
    // Counted from now, so a late poll fires once, without catching up.
    dueMs_ = nowMs + uint64_t(std::max(Interval, 1));
    if (OnTimer) OnTimer();
    return true;
}
