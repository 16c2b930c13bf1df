// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Clock.h"

#include "platform/System.h"

#include <cerrno>
#include <ctime>

namespace {

// How early the sleep ends before a deadline; the rest is spun. The kernel
// wakes a sleeper within its timer slack plus the scheduler's latency, which
// on an idle desktop is tens of microseconds.
constexpr uint64_t kSpinNs = 100000;

timespec ToTimespec(uint64_t ns) { return timespec{time_t(ns / 1000000000), long(ns % 1000000000)}; }

} // namespace

TSystemClock::TSystemClock() { SharpenTimers(); }

uint64_t TSystemClock::Now()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000000000 + uint64_t(ts.tv_nsec);
}

void TSystemClock::SleepUntil(uint64_t deadline)
{
    // Sleep on the absolute deadline less the spin, so that no time is lost
    // between reading the clock and falling asleep, then spin the rest.
    if (deadline > kSpinNs) {
        const timespec wake = ToTimespec(deadline - kSpinNs);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
        }
    }
    while (Now() < deadline) {
    }
}
