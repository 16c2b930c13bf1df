// Where the time of a start goes. Each step of the start marks its end on the
// main thread, and work done beside it on another thread marks its span; the
// start-up benchmark prints both. A mark costs two clock reads.
#pragma once

#include <cstddef>
#include <cstdint>

namespace StartUpTimes {

// A moment: the wall clock (CLOCK_REALTIME) and the processor time that the
// calling thread has used so far.
struct Stamp {
    uint64_t wallNs = 0;
    uint64_t cpuNs = 0;
};
Stamp Now();

struct Mark {
    const char* phase = ""; // what ran
    Stamp begin, end;
    bool beside = false; // on another thread, beside the main one
};

// Where the first step of the main thread begins on the wall clock (the
// process's launch); without it the first step is counted from its own end.
void Begins(uint64_t wallNs);
// A step of the main thread that ran from the previous step's end until now.
void Ends(const char* phase);
// Work of another thread that ran from `begin` (its Now()) until now.
void RanBeside(const char* phase, Stamp begin);

// The marks so far, in the order they were made (at most Capacity).
constexpr size_t Capacity = 64;
size_t Count();
Mark At(size_t index);

} // namespace StartUpTimes
