#pragma once
// Random: the game's two sources of random numbers, both seedable so tests
// and tools can replay a run.
//
// lrand48() is the POSIX generator, computed here so every platform gives
// the same numbers: a 48-bit state X, X = (0x5DEECE66D * X + 0xB) mod 2^48,
// the result the top 31 bits of X. seed(s) sets X to the low 32 bits of s
// followed by 0x330E, as srand48(s) does. Before any seed, X is the
// traditional initial state 0x1234ABCD330E.
//
// arc4random() is a separate 32-bit stream (SplitMix64, upper half of each
// output), so drawing from one source never shifts the other. seed(s) makes
// it deterministic too; unseeded, it starts from the system's entropy, as
// the real arc4random would. arc4randomUniform(n) is uniform in [0, n)
// without modulo bias, 0 for n < 2. Main thread only.
#include <cstdint>

namespace stage {

class Random {
public:
    static void seed(long value);
    static long lrand48();
    static uint32_t arc4random();
    static uint32_t arc4randomUniform(uint32_t n);
};

}  // namespace stage
