// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Random.h"

#include <chrono>

namespace {

constexpr uint64_t kMultiplier = 6364136223846793005u;
constexpr uint64_t kGameStream = 0x4272656c6f766b61u;  // "Brelovka"
constexpr uint64_t kSoundStream = 0x536f756e64732121u; // "Sounds!!"

} // namespace

// The first Next() runs from state zero and so leaves just the stream constant as the state; the
// seed is added to that and a second step mixes it in.
void TRandomGenerator::Seed(uint64_t initState, uint64_t initStream)
{
    state_.State = 0;
    // The low bit is set because the generator runs through all 2^64 states only with an odd
    // increment; the shift drops the top bit of initStream.
    state_.Stream = (initStream << 1) | 1u;
    Next();
    state_.State += initState;
    Next();
    state_.Draws = 0;
}

uint32_t TRandomGenerator::Next()
{
    const uint64_t old = state_.State;
    state_.State = old * kMultiplier + state_.Stream;
    ++state_.Draws;
    const uint32_t xorShifted = uint32_t(((old >> 18) ^ old) >> 27);
    const unsigned rotation = unsigned(old >> 59);
    // A rotation of 0 would need a left shift by 32, which is undefined for 32 bits; the mask
    // makes it 0.
    return (xorShifted >> rotation) | (xorShifted << ((32 - rotation) & 31));
}

int TRandomGenerator::Below(int n)
{
    if (n < 1) return 0;
    const uint32_t bound = uint32_t(n);
    // 2^32 mod n: below it the numbers would favour the low results.
    const uint32_t threshold = uint32_t(0u - bound) % bound;
    // For n = 6 the threshold is 4: 0 to 3 are drawn again, and the 4294967292 numbers left divide
    // evenly by 6. One call can therefore add more than one to Draws.
    for (;;) {
        const uint32_t r = Next();
        if (r >= threshold) return int(r % bound);
    }
}

void TRandomGenerator::SetState(const RandomState& state)
{
    state_ = state;
    state_.Stream |= 1u; // the stream is odd, whatever was stored
}

namespace {

// A generator on its own stream, seeded with 0 until Randomize or RandSeed.
TRandomGenerator OnStream(uint64_t stream)
{
    TRandomGenerator generator;
    generator.Seed(0, stream);
    return generator;
}

} // namespace

TRandomGenerator& GameGenerator()
{
    static TRandomGenerator generator = OnStream(kGameStream);
    return generator;
}

TRandomGenerator& SoundGenerator()
{
    static TRandomGenerator generator = OnStream(kSoundStream);
    return generator;
}

void Randomize()
{
    // The clock may tell only milliseconds (the browser's does): each call
    // also counts, so two calls within one tick still seed apart.
    static uint64_t calls = 0;
    auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) +
                       ++calls * 0x9E3779B97F4A7C15ull;
    GameGenerator().Seed(ticks, kGameStream);
    SoundGenerator().Seed(ticks, kSoundStream);
}

void RandSeed(uint32_t seed)
{
    GameGenerator().Seed(seed, kGameStream);
    SoundGenerator().Seed(seed, kSoundStream);
}

int Random(int n) { return GameGenerator().Below(n); }

int SoundRandom(int n) { return SoundGenerator().Below(n); }
