#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "float_bits.h"
#include "frame/frame_clock.h"

namespace {

// Expected values: the exact sum seconds + microseconds x (the float nearest
// to 10^-6), worked out in rational arithmetic (Python fractions) and rounded
// once to the nearest float. The float millionth is a little under 10^-6, so a
// borrow of 999 ms leaves a few millionths over, and no value is the float
// nearest to its decimal reading unless it is exact in binary.
TEST(FrameClock, ElapsedSecondsIsTheExactDifferenceRoundedOnceToFloat) {
    const struct {
        const char* what;
        TimeStamp start;
        TimeStamp now;
        float seconds;
    } rows[] = {
        {"one millisecond", {0, 0}, {0, 1000}, 0x1.0624dep-10f},
        {"one millisecond later in another second", {1000, 0}, {1000, 1000}, 0x1.0624dep-10f},
        {"a borrow across a second boundary", {100, 900000}, {101, 100000}, 0x1.99999ap-3f},
        {"a borrow of 999 ms", {1700000000, 999000}, {1700000001, 0}, 0x1.062508p-10f},
        {"a borrow of 997 ms", {1700000000, 999000}, {1700000001, 2000}, 0x1.893762p-9f},
        {"two seconds and 2 ms", {1000, 0}, {1002, 2000}, 0x1.00418ap+1f},
        {"two seconds and 3 ms", {1000, 0}, {1002, 3000}, 0x1.00624ep+1f},
        {"seconds and milliseconds", {1000, 250000}, {1003, 417000}, 0x1.956042p+1f},
        {"just under a minute", {0, 0}, {59, 999000}, 0x1.dffdf4p+5f},
        {"an hour", {1700000000, 0}, {1700003600, 123000}, 0x1.c203fp+11f},
        {"the last second of the 32-bit clock", {2147483000, 0}, {2147483647, 999000}, 0x1.43ffep+9f},
        {"the same reading", {1000, 250000}, {1000, 250000}, 0.0f},
        {"a clock set back by seconds", {50, 500000}, {40, 0}, -0x1.5p+3f},
        {"a clock set back by 9.5 s", {5000, 0}, {4990, 500000}, -0x1.3p+3f},
        {"a clock set back by one millisecond", {5000, 1000}, {5000, 0}, -0x1.0624dep-10f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.what << ": (" << row.start.seconds << ", " << row.start.microseconds
                                        << ") to (" << row.now.seconds << ", " << row.now.microseconds << ")");
        EXPECT_TRUE(sameBits(secondsBetween(row.start, row.now), row.seconds));
    }
}

TEST(FrameClock, ReadClockGivesWholeSecondsAndMillisecondsTimesAThousand) {
    const auto before = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count();
    TimeStamp stamp{-1, -1};
    EXPECT_EQ(readClock(&stamp), 0);
    const auto after = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_GE(stamp.seconds, before);
    EXPECT_LE(stamp.seconds, after);
    EXPECT_GE(stamp.microseconds, 0);
    EXPECT_LE(stamp.microseconds, 999000);
    EXPECT_EQ(stamp.microseconds % 1000, 0);
}

}  // namespace
