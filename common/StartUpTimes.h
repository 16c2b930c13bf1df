// Where the time of a start goes. Each step of the start marks its end on the
// main thread, and work done beside it on another thread marks its span; the
// start-up benchmark prints both. A mark costs one clock read.
#pragma once

#include <cstddef>
#include <cstdint>

namespace StartUpTimes {

struct Mark {
    const char* phase;  // what ran
    uint64_t beginNs;   // CLOCK_REALTIME
    uint64_t endNs;
    bool beside;        // on another thread, beside the main one
};

uint64_t NowNs();

// Where the first step of the main thread begins (the process's launch);
// without it the first step is counted from its own end, as zero.
void Begins(uint64_t ns);
// A step of the main thread that ran from the previous step's end until now.
void Ends(const char* phase);
// Work of another thread that ran from `beginNs` until now.
void RanBeside(const char* phase, uint64_t beginNs);

// The marks so far, in the order they were made (at most Capacity).
constexpr size_t Capacity = 64;
size_t Count();
Mark At(size_t index);

} // namespace StartUpTimes
