#include <gtest/gtest.h>

#include <cstdint>

#include "frame/frame_steps.h"

namespace {

// Frames at a display's refresh rate, its frame times as a browser gives them
// (whole microseconds), for `seconds`: the steps the tube makes in all.
int stepsOverSeconds(double hertz, int seconds, std::int64_t start = 1000000) {
    std::int64_t due = start;
    int steps = 0;
    const int frames = static_cast<int>(hertz * seconds);
    for (int frame = 0; frame < frames; ++frame) {
        const std::int64_t now = start + static_cast<std::int64_t>(frame * 1e6 / hertz);
        const int made = stepsDue(&due, now, kDefaultFramePeriodMicroseconds);
        EXPECT_LE(made, kMostStepsPerFrame);
        steps += made;
    }
    return steps;
}

TEST(FrameSteps, EveryDisplayRateMakesTheSameStepsASecond) {
    // 60 a second give or take the one due at the last frame, on slow and fast displays alike.
    for (const double hertz : {15.0, 24.0, 30.0, 50.0, 59.94, 60.0, 75.0, 90.0, 120.0, 144.0, 165.0, 240.0}) {
        SCOPED_TRACE(hertz);
        EXPECT_NEAR(stepsOverSeconds(hertz, 10), 600, 4);
    }
}

TEST(FrameSteps, FramesAtThePaceMakeOneStepEachThoughTheyComeEarlyOrLate) {
    std::int64_t due = 0;
    const std::int64_t period = kDefaultFramePeriodMicroseconds;
    const std::int64_t jitter[] = {0, -3000, 2500, -4000, 4000, 1, -1};
    for (int frame = 0; frame < 1000; ++frame) {
        const std::int64_t now = frame * 16666 + jitter[frame % 7];  // a 60.002 Hz display
        ASSERT_EQ(stepsDue(&due, now, period), 1) << "frame " << frame;
    }
}

TEST(FrameSteps, AGapLongerThanAFrameMakesUpForIsNotCaughtUp) {
    const std::int64_t period = kDefaultFramePeriodMicroseconds;
    std::int64_t due = 0;
    EXPECT_EQ(stepsDue(&due, 0, period), 1);
    EXPECT_EQ(stepsDue(&due, 4 * period, period), kMostStepsPerFrame);  // a 15 Hz frame
    EXPECT_EQ(stepsDue(&due, 5 * period, period), 1);
    // A page back from the background after ten seconds: one step, and the pace goes on from there.
    const std::int64_t back = 10000000;
    EXPECT_EQ(stepsDue(&due, back, period), 1);
    EXPECT_EQ(due, back + period);
    EXPECT_EQ(stepsDue(&due, back + period / 4, period), 0);
    EXPECT_EQ(stepsDue(&due, back + period, period), 1);
}

TEST(FrameSteps, NoPaceMakesAStepEachFrame) {
    std::int64_t due = 0;
    for (const std::int64_t now : {0, 1, 1, 7, 1000000}) EXPECT_EQ(stepsDue(&due, now, 0), 1) << now;
}

}  // namespace
