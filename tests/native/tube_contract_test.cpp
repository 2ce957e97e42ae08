// The calls every shell makes: startTube from the slider values and a seed,
// then one advanceTube or drawTubeFrame per frame with the shell's frame time.
#include <gtest/gtest.h>

#include <vector>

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
    RandomSource next = tube.random;
    EXPECT_EQ(Random(next), randomValueAfterSeed(1700000000, 10));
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

TEST(TubeContract, TwoTubesRunSideBySideAsEachWouldAlone) {
    // A test, a benchmark or another monitor starts and advances a tube of its
    // own: no tube's frames may depend on what another one does meanwhile.
    static TubeState tube, other;
    auto run = [](bool withOther) {
        std::memset(&tube, 0, sizeof tube);
        std::memset(&other, 0, sizeof other);
        startTubeState(tube, 1700000000, kDefaultSliders);
        std::vector<std::uint64_t> digests;
        for (int frame = 0; frame < 8; ++frame) {
            if (withOther) {
                startTubeState(other, frame + 1, {0, 0, 0, 150, 150, 150});
                advanceTubeState(other, 0.5f * frame);
            }
            advanceTubeState(tube, 0.016f * frame);
            digests.push_back(frontPlanesDigest(tube) ^ ringCentresDigest(tube));
        }
        return digests;
    };
    const std::vector<std::uint64_t> alone = run(false);
    EXPECT_EQ(run(true), alone);
}
