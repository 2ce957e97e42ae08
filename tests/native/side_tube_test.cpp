// Tubes beside the shells' one (a saver's other monitors): the shells' tube
// draws exactly what it draws alone, and each side tube, with a seed and a
// clock of its own, shows colours of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "float_bits.h"
#include "tube/side_tube.h"
#include "tube/tube.h"
#include "tube/tube_digest.h"
#include "tube_test_support.h"

namespace {

// The first reference run of tests/golden/reference_runs.txt: start
// 1700000000.250, sliders 150,150,150,75,75,75.
constexpr TimeStamp kStart = {1700000000, 250000};
constexpr SliderValues kValues = {150, 150, 150, 75, 75, 75};
const float kFrameSeconds[] = {0.0f, 0.0160000008f, 0.0329999998f, 0.0500000007f, 1.0f, 30.0f};
const char* const kReferenceFrames[] = {
    "frame 1 t=0 phase=0 centres=371954dcee3befc5 field=8f6a11aff17388af",
    "frame 2 t=0.0160000008 phase=0 centres=371954dcee3befc5 field=edea5924f80c30de",
    "frame 3 t=0.0329999998 phase=0 centres=371954dcee3befc5 field=3e29aa461e48e5dd",
    "frame 4 t=0.0500000007 phase=0 centres=c3a77f31158db676 field=85f2f5755ebf6b13",
    "frame 5 t=1 phase=0 centres=0ef9e7af7fabd5de field=367c0eede43351ff",
    "frame 6 t=30 phase=10 centres=9ee914562f4be369 field=bdf2bbe677c4304b",
};
constexpr int kSides = 2;

TubeState sides[kSides];  // static, for their size

std::string frameRecord(int frame, float seconds, const TubeState& tube) {
    char line[160] = {};
    std::FILE* out = std::tmpfile();
    writeFrameRecord(out, frame, seconds, tube);
    std::rewind(out);
    std::fgets(line, sizeof line, out);
    std::fclose(out);
    std::string text = line;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// A tube of the test's own plays the shells' one, which keeps the field and
// phase of the tests before it.
TEST(SideTube, TheShellsTubeDrawsTheReferenceRunWhileEachSideTubeShowsColoursOfItsOwn) {
    TubeState& shells = startFreshTube(tubeSeed(kStart), kValues);
    for (int i = 0; i < kSides; ++i) {
        std::memset(&sides[i], 0, sizeof sides[i]);
        startTubeState(sides[i], sideTubeSeed(kStart, i + 1), kValues);
    }
    for (int frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE(frame + 1);
        advanceTubeState(shells, kFrameSeconds[frame]);
        EXPECT_EQ(frameRecord(frame + 1, kFrameSeconds[frame], shells), kReferenceFrames[frame]);
        for (int i = 0; i < kSides; ++i) {
            advanceTubeState(sides[i], sideTubeSeconds(kFrameSeconds[frame], i + 1));
            EXPECT_NE(frontPlanesDigest(sides[i]), frontPlanesDigest(shells)) << "side tube " << i + 1;
        }
        EXPECT_NE(frontPlanesDigest(sides[0]), frontPlanesDigest(sides[1]));
    }
}

TEST(SideTube, SeedsFollowTheIndexAndWrapAndClocksRunAThirdOfTheSwingAheadPerIndex) {
    EXPECT_EQ(sideTubeSeed(kStart, 1), tubeSeed(kStart) + 1);
    EXPECT_EQ(sideTubeSeed(TimeStamp{-1, 0}, 1), 0u) << "a seed wraps as the start second's does";
    EXPECT_EQ(sideTubeSeconds(0.0f, 1), 40.0f);
    EXPECT_EQ(sideTubeSeconds(0.25f, 3), 120.25f) << "three ahead: the swing's phase again, on other colours";
    EXPECT_EQ(floatBits(sideTubeSeconds(0.1f, 2)), floatBits(static_cast<float>(0.1f + 80.0)))
        << "rounded once, from the sum in double";
    EXPECT_EQ(sideTubeSeconds(-5.0f, 1), 35.0f) << "a clock set back moves every tube back alike";
}

}  // namespace
