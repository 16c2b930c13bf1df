// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Random.h"

#include <chrono>
#include <random>

namespace {

std::mt19937& Generator()
{
    static std::mt19937 generator;
    return generator;
}

} // namespace

void Randomize()
{
    auto now = std::chrono::system_clock::now().time_since_epoch();
    auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    // Fold the high bits in too, so that runs a few seconds apart differ in every bit.
    auto ticks = static_cast<uint64_t>(nanoseconds);
    RandSeed(static_cast<uint32_t>(ticks ^ (ticks >> 32)));
}

void RandSeed(uint32_t seed) { Generator().seed(seed); }

int Random(int n)
{
    if (n < 1) return 0;
    std::uniform_int_distribution<int> distribution(0, n - 1);
    return distribution(Generator());
}
