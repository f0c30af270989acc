/*
 * Keeps two independent generator states in function-local statics, which the draws advance in
 * place and seed() overwrites together. The second stays empty until it is seeded or first drawn
 * from, so a run repeats in full only if seed() comes before the draws.
 */
#include "engine/random/Random.h"

#include <optional>
#include <random>

namespace stage {
namespace {

constexpr uint64_t kMask48 = (uint64_t{1} << 48) - 1;

uint64_t& lrandState() {
    static uint64_t state = 0x1234ABCD330Eu;
    return state;
}

std::optional<uint64_t>& arc4State() {
    static std::optional<uint64_t> state;
    return state;
}

uint64_t splitMix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

uint64_t entropySeed() {
    std::random_device device;
    return (uint64_t{device()} << 32) | device();
}

}  // namespace

void Random::seed(long value) {
    uint64_t bits = static_cast<uint64_t>(value);
    // seed(1) gives X = 0x1330E; the upper half of bits counts only for the other stream.
    lrandState() = ((bits & 0xFFFFFFFFu) << 16) | 0x330Eu;
    arc4State() = bits;
}

long Random::lrand48() {
    uint64_t& x = lrandState();
    x = (0x5DEECE66Du * x + 0xBu) & kMask48;
    return static_cast<long>(x >> 17);
}

uint32_t Random::arc4random() {
    std::optional<uint64_t>& state = arc4State();
    if (!state) state = entropySeed();
    return static_cast<uint32_t>(splitMix64(*state) >> 32);
}

uint32_t Random::arc4randomUniform(uint32_t n) {
    if (n < 2) return 0;
    // Values below 2^32 mod n would make the low residues more likely.
    uint32_t floor = static_cast<uint32_t>(-n) % n;
    uint32_t r;
    // For n = 6 floor is 4: draws 0 to 3 are repeated, which leaves 715827882 values for each
    // residue.
    do {
        r = arc4random();
    } while (r < floor);
    return r % n;
}

}  // namespace stage
