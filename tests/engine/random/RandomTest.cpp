/*
 * Compares the engine's generator with the C library's lrand48 draw by draw and checks the
 * separate arc4random sequence. One seed call restarts both sequences, but drawing from one does
 * not advance the other. The state is global, so tests seed before they draw, except the one that
 * needs an unseeded process and runs its check in a child.
 */
#include "engine/random/Random.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <set>
#include <vector>

namespace stage {
namespace {

// Advances the shared sequence by count, so the result depends on the last seed and on draws made
// since.
std::vector<uint32_t> arc4Draws(int count) {
    std::vector<uint32_t> draws;
    for (int i = 0; i < count; ++i) draws.push_back(Random::arc4random());
    return draws;
}

TEST(Random, Lrand48MatchesTheCLibraryForAnySeed) {
    // Only the low 32 bits of a wider seed count, in the C library as here.
    const long wide = static_cast<long>(0x123456789ALL);
    for (long seed : {0L, 1L, 42L, -1L, 0x7fffffffL, 0x1234ABCDL, LONG_MAX, LONG_MIN, wide}) {
        SCOPED_TRACE(seed);
        ::srand48(seed);
        Random::seed(seed);
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(Random::lrand48(), ::lrand48()) << "draw " << i;
    }
}

TEST(Random, UnseededLrand48StartsFromTheTraditionalState) {
    // A new process, so no other test has seeded yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child draws once unseeded, seeds, and draws again; equal values mean exit code 0.
    // Comparing inside the child keeps the parent's generator out of it.
    EXPECT_EXIT(
        {
            const long first = Random::lrand48();
            Random::seed(0x1234ABCD);
            _exit(first == Random::lrand48() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Random, Lrand48StaysWithin31Bits) {
    Random::seed(7);
    for (int i = 0; i < 1000; ++i) {
        long value = Random::lrand48();
        ASSERT_GE(value, 0);
        ASSERT_LT(value, int64_t{1} << 31);
    }
}

TEST(Random, Arc4randomRepeatsForASeedAndIgnoresLrand48) {
    Random::seed(2024);
    const std::vector<uint32_t> first = arc4Draws(50);
    Random::seed(2024);
    std::vector<uint32_t> interleaved;
    // Each round takes an lrand48 draw in between. If the two shared state, the values would
    // differ from the first run.
    for (int i = 0; i < 50; ++i) {
        Random::lrand48();
        interleaved.push_back(Random::arc4random());
    }
    EXPECT_EQ(interleaved, first);
    Random::seed(2025);
    EXPECT_NE(arc4Draws(50), first);
}

TEST(Random, Arc4randomUniformStaysBelowTheBoundAndReachesEveryValue) {
    Random::seed(5);
    // A bound of 0 leaves no value below it and is defined to give 0; a bound of 1 has 0 as its
    // only result.
    EXPECT_EQ(Random::arc4randomUniform(0), 0u);
    EXPECT_EQ(Random::arc4randomUniform(1), 0u);
    for (uint32_t n : {2u, 3u, 7u, 10u}) {
        std::set<uint32_t> seen;
        for (int i = 0; i < 500; ++i) {
            uint32_t value = Random::arc4randomUniform(n);
            ASSERT_LT(value, n);
            seen.insert(value);
        }
        // Each value was checked to be below n, so n distinct values mean that all of them turned
        // up.
        EXPECT_EQ(seen.size(), n) << n;
    }
    // The largest possible bound excludes just one value, 0xFFFFFFFF itself.
    for (int i = 0; i < 100; ++i) ASSERT_LT(Random::arc4randomUniform(0xFFFFFFFFu), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace stage
