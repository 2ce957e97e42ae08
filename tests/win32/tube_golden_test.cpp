// The Windows build's animation core against runs recorded by faldune-sim on
// the native build (tests/golden): same start, same settings, same frame clock
// readings must give the same bits here, with this runtime's sine and cosine,
// its SSE2 relaxation and its floating-point environment.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "frame/frame_clock.h"
#include "settings/settings.h"
#include "tube/tube.h"
#include "tube/tube_digest.h"
#include "tube/tube_geometry.h"
#include "tube/twist.h"

namespace {
struct Frame {
    int milliseconds;  // clock reading after the start
    float phase;
    std::uint64_t centres, field;
};

struct RecordedRun {
    const char* name;
    std::int32_t startSeconds, startMilliseconds;
    std::int32_t values[SettingCount];
    int points, rings;
    std::vector<Frame> frames;  // one per frame, in order
};

TimeStamp readingAt(std::int32_t seconds, std::int32_t milliseconds, int offset) {
    const long long total = seconds * 1000LL + milliseconds + offset;
    return TimeStamp{static_cast<std::int32_t>(total / 1000), static_cast<std::int32_t>(total % 1000) * 1000};
}

void startRun(const RecordedRun& run) {
    for (int k = 0; k < SettingCount; ++k) Settings[k].value = run.values[k];
    resetTubeState();
    startTube(static_cast<std::uint32_t>(run.startSeconds));
}

void step(const RecordedRun& run, int offset) {
    advanceTube(secondsBetween(readingAt(run.startSeconds, run.startMilliseconds, 0),
                               readingAt(run.startSeconds, run.startMilliseconds, offset)));
}

void expectFrame(const Frame& frame, int number) {
    SCOPED_TRACE(testing::Message() << "frame " << number);
    EXPECT_EQ(twistPhase, frame.phase);
    EXPECT_EQ(ringCentresDigest(), frame.centres);
    EXPECT_EQ(frontPlanesDigest(), frame.field);
}
}  // namespace

// tests/golden/reference_runs.txt: the two runs of the independent model.
TEST(TubeGolden, ReferenceRunsComputeTheSameBits) {
    const RecordedRun runs[] = {
        {"defaults", 1700000000, 250, {150, 150, 150, 75, 75, 75}, 90, 90,
         {{0, 0, 0x371954dcee3befc5ull, 0x8f6a11aff17388afull},
          {16, 0, 0x371954dcee3befc5ull, 0xedea5924f80c30deull},
          {33, 0, 0x371954dcee3befc5ull, 0x3e29aa461e48e5ddull},
          {50, 0, 0xc3a77f31158db676ull, 0x85f2f5755ebf6b13ull},
          {1000, 0, 0x0ef9e7af7fabd5deull, 0x367c0eede43351ffull},
          {30000, 10, 0x9ee914562f4be369ull, 0xbdf2bbe677c4304bull}}},
        {"smallest tube", 1700000000, 999, {150, 150, 150, 0, 0, 150}, 30, 30,
         {{0, 0, 0x60bc024804081a05ull, 0x09a64d7604a00bf1ull},
          {1, 0, 0x60bc024804081a05ull, 0xa579aed23b7e553full},
          {7, 0, 0x60bc024804081a05ull, 0xb2fdce7971906249ull},
          {10000, 4, 0x7f40588708a23c7eull, 0x253347ce216d55b6ull},
          {90000, -6, 0x387c19ffb1e947f8ull, 0x29546c5f3a1b82a5ull},
          {114000, -9, 0x74c030c41746093dull, 0xaa4f869f77979c66ull}}},
    };
    for (const RecordedRun& run : runs) {
        SCOPED_TRACE(run.name);
        startRun(run);
        EXPECT_EQ(ringPoints, run.points);
        EXPECT_EQ(ringCount, run.rings);
        for (std::size_t k = 0; k < run.frames.size(); ++k) {
            step(run, run.frames[k].milliseconds);
            expectFrame(run.frames[k], static_cast<int>(k + 1));
        }
    }
}

// tests/golden/subnormals.txt: 80 frames 16 ms apart, with subnormal values in
// the field around frames 72 to 74, which a flush to zero would lose.
TEST(TubeGolden, SubnormalValuesSurviveAsOnTheNativeBuild) {
    const RecordedRun run = {"faint colour", 1700000000, 0, {1, 1, 1, 30, 150, 0}, 54, 150, {}};
    const struct {
        int number;
        Frame frame;
    } checked[] = {{72, {0, 0, 0x518bed4f9c70d166ull, 0xb52fbbc98e8473ddull}},
                   {73, {0, 0, 0xa2262234e24c7124ull, 0xcf2c3061c4bc6ff4ull}},
                   {74, {0, 0, 0x9f969a2528dec88bull, 0x4177687ed093c2aeull}},
                   {80, {0, 0, 0x4939e45342ca55f8ull, 0x648e234231642f21ull}}};
    startRun(run);
    ASSERT_EQ(ringPoints, run.points);
    ASSERT_EQ(ringCount, run.rings);
    std::size_t next = 0;
    for (int number = 1; number <= 80; ++number) {
        step(run, (number - 1) * 16);
        if (next < sizeof checked / sizeof checked[0] && checked[next].number == number)
            expectFrame(checked[next++].frame, number);
    }
    EXPECT_EQ(next, sizeof checked / sizeof checked[0]);
}
