#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "frame/frame_clock.h"

namespace {

TEST(FrameClock, ElapsedSecondsBorrowsFromTheSecondsAcrossASecondBoundary) {
    EXPECT_EQ(secondsBetween(TimeStamp{100, 900000}, TimeStamp{101, 100000}), 0.2f);
}

TEST(FrameClock, ElapsedSecondsCombinesWholeSecondsAndMilliseconds) {
    const struct {
        TimeStamp start;
        TimeStamp now;
        float seconds;
    } rows[] = {
        {{0, 0}, {0, 1000}, 0.001f},
        {{1700000000, 0}, {1700003600, 123000}, 3600.123f},
        {{1700000000, 999000}, {1700000001, 0}, 0.001f},
        {{2147483000, 0}, {2147483647, 999000}, 647.999f},
        {{50, 500000}, {40, 0}, -10.5f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "(" << row.start.seconds << ", " << row.start.microseconds << ") to ("
                                        << row.now.seconds << ", " << row.now.microseconds << ")");
        // The millionth is a float, so a borrow of 999 ms leaves a few millionths over.
        EXPECT_NEAR(secondsBetween(row.start, row.now), row.seconds, 1e-5);
    }
}

TEST(FrameClock, ReadingsInTheSameMillisecondGiveTheSameValue) {
    const TimeStamp start{1000, 250000};
    const TimeStamp frame{1003, 417000};
    EXPECT_EQ(secondsBetween(start, frame), secondsBetween(start, TimeStamp{1003, 417000}));
    EXPECT_EQ(secondsBetween(start, start), 0.0f);
}

TEST(FrameClock, ElapsedSecondsMovesInMillisecondSteps) {
    const TimeStamp start{1000, 0};
    EXPECT_NEAR(secondsBetween(start, TimeStamp{1000, 1000}), 0.001f, 1e-7);
    EXPECT_NEAR(secondsBetween(start, TimeStamp{1002, 3000}) - secondsBetween(start, TimeStamp{1002, 2000}), 0.001f,
                1e-6);
}

TEST(FrameClock, AClockSetBackGivesNegativeSecondsUnclamped) {
    EXPECT_EQ(secondsBetween(TimeStamp{5000, 0}, TimeStamp{4990, 500000}), -9.5f);
    EXPECT_LT(secondsBetween(TimeStamp{5000, 1000}, TimeStamp{5000, 0}), 0.0f);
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
