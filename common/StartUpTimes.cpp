#include "common/StartUpTimes.h"

#include <ctime>
#include <mutex>

namespace StartUpTimes {
namespace {

std::mutex guard;
Mark marks[Capacity];
size_t count = 0;
Stamp lastEnd; // of the main thread's last step; a zero wall clock: none yet

void Add(const Mark& mark)
{
    if (count < Capacity) marks[count++] = mark;
}

uint64_t Read(clockid_t clock)
{
    timespec now;
    clock_gettime(clock, &now);
    return uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
}

} // namespace

Stamp Now() { return {Read(CLOCK_REALTIME), Read(CLOCK_THREAD_CPUTIME_ID)}; }

void Begins(uint64_t wallNs)
{
    std::lock_guard<std::mutex> lock(guard);
    lastEnd = {wallNs, 0}; // the main thread's processor time counts from the process's start
}

void Ends(const char* phase)
{
    const Stamp now = Now();
    std::lock_guard<std::mutex> lock(guard);
    Add({phase, lastEnd.wallNs != 0 ? lastEnd : now, now, false});
    lastEnd = now;
}

void RanBeside(const char* phase, Stamp begin)
{
    const Stamp now = Now();
    std::lock_guard<std::mutex> lock(guard);
    Add({phase, begin, now, true});
}

size_t Count()
{
    std::lock_guard<std::mutex> lock(guard);
    return count;
}

Mark At(size_t index)
{
    std::lock_guard<std::mutex> lock(guard);
    return index < count ? marks[index] : Mark{};
}

} // namespace StartUpTimes
