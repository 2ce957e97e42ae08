/*
 * Pins the random generator to exact sequences for given seeds, and checks its wrapping, reseeding
 * and range. The generator keeps one shared state, so each test seeds it before drawing.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tube/random.h"

TEST(Random, FollowsTheGeneratorFromItsSeed) {
    seedRandom(1);
    for (int expected : {41, 18467, 6334, 26500, 19169}) EXPECT_EQ(Random(), expected);

    seedRandom(1700000000);
    for (int expected : {28462, 1027, 22663, 25444, 9533, 1366, 19789, 28945, 13691, 12556})
        EXPECT_EQ(Random(), expected);
}

// The result is the upper half of the state without its top bit: 0x8d2e becomes 0x0d2e, which is
// 3374.
TEST(Random, WrapsModulo2To32AndDropsTheTopBit) {
    // From 0xffffffff the state wraps; its third state, 0x8d2e2f70, has bit 31 set,
    // which must not reach the result.
    seedRandom(0xffffffffu);
    EXPECT_EQ(Random(), 35);
    EXPECT_EQ(Random(), 29739);
    EXPECT_EQ(Random(), 3374);
}

TEST(Random, ReseedingRestartsTheSequence) {
    seedRandom(12345);
    int first[20];
    for (int& value : first) value = Random();
    seedRandom(12345);
    for (int value : first) EXPECT_EQ(Random(), value);
}

TEST(Random, StaysWithin0To32767) {
    seedRandom(987654321);
    // Both start at the opposite end, so the draws themselves must reach 0 and 32767.
    int lowest = 32767, highest = 0;
    for (int i = 0; i < 200000; ++i) {
        const int value = Random();
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 32767);
}
