/*
 * Checks the random generator against fixed sequences, wrapping of its state, reseeding and the
 * range of its results. The tests share one generator at file scope, so each seeds it before
 * drawing and none depends on the order they run in.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tube/random.h"

namespace {
RandomSource generator;
}  // namespace

TEST(Random, FollowsTheGeneratorFromItsSeed) {
    seedRandom(generator, 1);
    for (int expected : {41, 18467, 6334, 26500, 19169}) EXPECT_EQ(Random(generator), expected);

    seedRandom(generator, 1700000000);
    for (int expected : {28462, 1027, 22663, 25444, 9533, 1366, 19789, 28945, 13691, 12556})
        EXPECT_EQ(Random(generator), expected);
}

TEST(Random, WrapsModulo2To32AndDropsTheTopBit) {
    // From 0xffffffff the state wraps; its third state, 0x8d2e2f70, has bit 31 set,
    // which must not reach the result.
    seedRandom(generator, 0xffffffffu);
    EXPECT_EQ(Random(generator), 35);
    EXPECT_EQ(Random(generator), 29739);
    // The upper half of that third state is 0x8d2e; without its top bit it is 0x0d2e, which is
    // 3374.
    EXPECT_EQ(Random(generator), 3374);
}

TEST(Random, ReseedingRestartsTheSequence) {
    seedRandom(generator, 12345);
    int first[20];
    for (int& value : first) value = Random(generator);
    seedRandom(generator, 12345);
    for (int value : first) EXPECT_EQ(Random(generator), value);
}

TEST(Random, StaysWithin0To32767) {
    seedRandom(generator, 987654321);
    int lowest = 32767, highest = 0;
    // About six draws for each possible value, so both ends are expected to turn up.
    for (int i = 0; i < 200000; ++i) {
        const int value = Random(generator);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 32767);
}
