#include "platform/Clock.h"

#include <chrono>
#include <thread>

uint64_t TSystemClock::Now()
{
    using namespace std::chrono;
    return uint64_t(duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
}

void TSystemClock::SleepUntil(uint64_t deadline)
{
    // Sleep until about 1.5 ms before the deadline (the scheduler may oversleep by a
    // fraction of a millisecond), then spin for the rest.
    constexpr uint64_t kSpinNs = 1500000;
    uint64_t now = Now();
    if (deadline > now + kSpinNs) std::this_thread::sleep_for(std::chrono::nanoseconds(deadline - now - kSpinNs));
    while (Now() < deadline) {
        std::this_thread::yield();
    }
}
