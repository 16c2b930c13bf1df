// SPDX-License-Identifier: GPL-3.0-or-later
// The clock the loop, the timers and the pacing read.
#pragma once

#include <cstdint>

class TClock {
public:
    virtual ~TClock() = default;
    // Nanoseconds on a monotonic scale.
    virtual uint64_t Now() = 0;
    // Returns once Now() has reached `deadline`.
    virtual void SleepUntil(uint64_t deadline) = 0;

    uint64_t NowMs() { return Now() / 1000000; }
};

// The real monotonic clock: sleeps on an absolute deadline until a fraction
// of a millisecond before it, then spins. Made, it gives the thread a small
// timer slack, so that the kernel wakes it close to the deadline.
class TSystemClock : public TClock {
public:
    TSystemClock();
    uint64_t Now() override;
    void SleepUntil(uint64_t deadline) override;
};

// A clock for tests: it moves only when told to, or when someone sleeps on it.
class TFakeClock : public TClock {
public:
    uint64_t Now() override { return now_; }
    void SleepUntil(uint64_t deadline) override
    {
        if (deadline > now_) now_ = deadline;
    }
    void Set(uint64_t ns) { now_ = ns; }
    void AdvanceMs(uint64_t ms) { now_ += ms * 1000000; }

private:
    uint64_t now_ = 1000000000;
};
