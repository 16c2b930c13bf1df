// The random generators of a program: PCG32 (64-bit state, 32-bit output)
// with our own mapping of its numbers onto 0..n-1, so that a sequence depends
// on nothing but the seed, whatever the compiler or library.
//
// Everything random in a game draws from the game's generator (Random), so a
// game's starting state with the generator's state and its keys decides the
// whole game. The sounds pick from a generator of their own (SoundRandom), so
// whether the sound is on never changes a game.
#pragma once

#include <cstdint>

// A generator's whole state: the PCG32 state and stream (odd), and how many
// 32-bit numbers it has given since it was seeded.
struct RandomState {
    uint64_t State = 0;
    uint64_t Stream = 1;
    uint64_t Draws = 0;
};

class TRandomGenerator {
public:
    // PCG32's seeding from an initial state and a stream number.
    void Seed(uint64_t initState, uint64_t initStream);
    uint32_t Next();
    // Uniform in 0..n-1: the numbers below 2^32 mod n are drawn again, and
    // the rest taken mod n. 0 when n < 1, without a draw.
    int Below(int n);

    RandomState State() const { return state_; }
    void SetState(const RandomState& state);

private:
    RandomState state_;
};

TRandomGenerator& GameGenerator();
TRandomGenerator& SoundGenerator();

void Randomize();             // seeds both generators from the clock
void RandSeed(uint32_t seed); // seeds both with a fixed value (each its own stream)
int Random(int n);            // the game's generator: uniform in 0..n-1; 0 when n < 1
int SoundRandom(int n);       // the sounds' generator, likewise
