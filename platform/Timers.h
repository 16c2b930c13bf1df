// SPDX-License-Identifier: GPL-3.0-or-later
// The two timers: the game loop's TDXTimer, which ticks at every pass of the
// application loop while enabled, and the plain interval timer TTimer.
#pragma once

#include <cstdint>
#include <functional>

class TForm;

class TDXTimer {
public:
    explicit TDXTimer(TForm& owner);
    ~TDXTimer();
    TDXTimer(const TDXTimer&) = delete;
    TDXTimer& operator=(const TDXTimer&) = delete;

    int Interval = 0;
    // Ticks only while the form's window has the focus.
    bool ActiveOnly = true;
    // The tick, with the lag count: the milliseconds since the previous tick
    // divided by the larger of the interval and 1, at least 1.
    std::function<void(int lagCount)> OnTimer;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // The ticks counted since the previous update times 1000 divided by the
    // milliseconds since then, rounded; updated at the first tick at least
    // 1000 ms after the previous update; 0 until the first update.
    int FrameRate() const { return frameRate_; }

    // One tick at time `nowMs`, from the application loop (or a test).
    void DoTick(uint64_t nowMs);

private:
    TForm& owner_;
    bool enabled_ = false;
    uint64_t lastTickMs_ = 0;
    uint64_t rateSinceMs_ = 0;
    int rateTicks_ = 0;
    int frameRate_ = 0;
};

class TTimer {
public:
    explicit TTimer(TForm& owner);
    ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    int Interval = 1000;
    std::function<void()> OnTimer;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // When the timer fires next, in milliseconds of the application clock.
    uint64_t DueMs() const { return dueMs_; }
    // Fires if due at `nowMs`; returns whether it fired.
    bool Poll(uint64_t nowMs);

private:
    TForm& owner_;
    bool enabled_ = false;
    uint64_t dueMs_ = 0;
};
