// The calls every shell makes: startTube from the slider values and a seed,
// then one advanceTube or drawTubeFrame per frame with the shell's frame time.
#include <gtest/gtest.h>

#include "tube/tube_digest.h"
#include "tube_test_support.h"

namespace {
bool fieldIsZero(const TubeState& tube) {
    bool zero = true;
    forEachFrontCell([&](float value) { zero = zero && value == 0.0f; }, tube);
    return zero;
}
}  // namespace

TEST(TubeContract, StartTubeTakesOnlyTheSliderValuesGivenAndTheSeed) {
    // What the Windows shell's settings table holds must not count: the tube
    // has no input but its arguments.
    for (auto& entry : Settings) entry = {150, 0};
    startTube(1700000000, {150, 150, 150, 0, 0, 150});
    const TubeState& tube = tubeState();
    EXPECT_EQ(tube.values, (SliderValues{150, 150, 150, 0, 0, 150}));
    const SettingFractions fractions = {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(tube.fraction, fractions);
    // Recorded from the independent model: start 1700000000.999, these values.
    EXPECT_EQ(tube.ringPoints, 30);
    EXPECT_EQ(tube.ringCount, 30);
    EXPECT_EQ(tube.injectionRate[RedPlane], 0.0563636348f);
    EXPECT_EQ(tube.injectionRate[GreenPlane], 0.0399999991f);
    EXPECT_EQ(tube.injectionRate[BluePlane], 0.0809090883f);
    EXPECT_EQ(tube.relaxRate[RedPlane], 0.0353866331f);
    EXPECT_EQ(tube.relaxRate[GreenPlane], 0.0708154514f);
    EXPECT_EQ(tube.relaxRate[BluePlane], 0.0568900108f);
    // Nothing else drew from Random: the next value is the tenth after the seed.
    EXPECT_EQ(Random(), randomValueAfterSeed(1700000000, 10));
    // And the settings table is as it was.
    for (const auto& entry : Settings) EXPECT_EQ(entry.value, 150);
}

TEST(TubeContract, ANewTubeKeepsTheColourFieldAndTheTwistPhaseOfTheLastOne) {
    startTube(7, kDefaultSliders);
    for (int frame = 0; frame < 20; ++frame) advanceTube(30.0f + 0.016f * frame);  // amplitude about 10
    const float phase = tubeState().twistPhase;
    const std::uint64_t field = frontPlanesDigest();
    ASSERT_NE(phase, 0.0f);
    ASSERT_FALSE(fieldIsZero(tubeState()));

    startTube(8, kDefaultSliders);
    EXPECT_EQ(tubeState().twistPhase, phase);
    EXPECT_EQ(frontPlanesDigest(), field);
}
