// The calls every shell makes: startTube from the slider values and a seed,
// then one advanceTube or drawTubeFrame per frame with the shell's frame time.
#include <gtest/gtest.h>

#include "tube/tube_digest.h"
#include "tube_test_support.h"

namespace {
bool fieldIsZero() {
    bool zero = true;
    forEachFrontCell([&](float value) { zero = zero && value == 0.0f; });
    return zero;
}
}  // namespace

TEST(TubeContract, StartTubeTakesTheFractionsOfTheSliderValuesAndDrawsTheRatesFromTheSeed) {
    // Fractions left by other settings must not count.
    useSliders({0, 0, 0, 150, 150, 0});
    startTube(1700000000, {150, 150, 150, 0, 0, 150});
    // Recorded from the independent model: start 1700000000.999, these values.
    EXPECT_EQ(ringPoints, 30);
    EXPECT_EQ(ringCount, 30);
    EXPECT_EQ(injectionRate[RedPlane], 0.0563636348f);
    EXPECT_EQ(injectionRate[GreenPlane], 0.0399999991f);
    EXPECT_EQ(injectionRate[BluePlane], 0.0809090883f);
    EXPECT_EQ(relaxRate[RedPlane], 0.0353866331f);
    EXPECT_EQ(relaxRate[GreenPlane], 0.0708154514f);
    EXPECT_EQ(relaxRate[BluePlane], 0.0568900108f);
    // Nothing else drew from Random: the next value is the tenth after the seed.
    EXPECT_EQ(Random(), randomValueAfterSeed(1700000000, 10));
}

TEST(TubeContract, ANewTubeKeepsTheColourFieldAndTheTwistPhaseOfTheLastOne) {
    startFreshTube(7);
    for (int frame = 0; frame < 20; ++frame) advanceTube(30.0f + 0.016f * frame);  // amplitude about 10
    const float phase = twistPhase;
    const std::uint64_t field = frontPlanesDigest();
    ASSERT_NE(phase, 0.0f);
    ASSERT_FALSE(fieldIsZero());

    startTube(8, kDefaultSliders);
    EXPECT_EQ(twistPhase, phase);
    EXPECT_EQ(frontPlanesDigest(), field);

    resetTubeState();
    EXPECT_EQ(twistPhase, 0.0f);
    EXPECT_TRUE(fieldIsZero());
}
