#include "common/StartUpTimes.h"

#include <ctime>
#include <mutex>

namespace StartUpTimes {
namespace {

std::mutex guard;
Mark marks[Capacity];
size_t count = 0;
uint64_t lastEnd = 0; // of the main thread's last step; 0: none yet

void Add(const Mark& mark)
{
    if (count < Capacity) marks[count++] = mark;
}

} // namespace

uint64_t NowNs()
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
}

void Begins(uint64_t ns)
{
    std::lock_guard<std::mutex> lock(guard);
    lastEnd = ns;
}

void Ends(const char* phase)
{
    const uint64_t now = NowNs();
    std::lock_guard<std::mutex> lock(guard);
    Add({phase, lastEnd != 0 ? lastEnd : now, now, false});
    lastEnd = now;
}

void RanBeside(const char* phase, uint64_t beginNs)
{
    const uint64_t now = NowNs();
    std::lock_guard<std::mutex> lock(guard);
    Add({phase, beginNs, now, true});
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
