#include <gtest/gtest.h>

#include "tube_test_support.h"

namespace {
const SliderValues kLongTube = {150, 150, 150, 75, 150, 75};  // 150 rings

void twistAt(float seconds, float phase) {
    twistPhase = phase;
    twistTube(seconds);
}

void expectRingAt(int ring, int degree) {
    EXPECT_EQ(ringCentres[ring].x, baseCircle[degree].x) << "ring " << ring << " expected degree " << degree;
    EXPECT_EQ(ringCentres[ring].y, baseCircle[degree].y) << "ring " << ring << " expected degree " << degree;
}

// Seconds at which the winding amplitude 10 x sin(t x pi / 60) takes these values.
constexpr float kTimeOfAmplitude10 = 30.0f;
constexpr float kTimeOfAmplitudeMinus10 = 90.0f;
constexpr float kTimeOfAmplitude03 = 0.573f;  // A = 0.29998
constexpr float kTimeOfAmplitudeMinus03 = -0.573f;
}  // namespace

TEST(Twist, AtTimeZeroTheTubeIsStraightAtThePhase) {
    startFreshTube(1, kLongTube);
    struct Case {
        float phase;
        int degree;
    } cases[] = {{0, 0}, {100, 100}, {-1, 359}, {-359, 1}, {359, 359}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "phase " << c.phase);
        twistAt(0.0f, c.phase);
        for (int ring = 0; ring < ringCount; ++ring) expectRingAt(ring, c.degree);
        EXPECT_EQ(twistPhase, c.phase);
    }
    twistAt(0.0f, 0.0f);
    EXPECT_NEAR(ringCentres[0].x, 9.998f, 1e-3f);
    EXPECT_NEAR(ringCentres[0].y, 0.175f, 1e-3f);
}

TEST(Twist, RingAnglesWrapByFloorModulo) {
    startFreshTube(1, kLongTube);
    twistAt(kTimeOfAmplitude10, 0.0f);  // ring i at 5 i
    expectRingAt(1, 5);
    expectRingAt(71, 355);
    expectRingAt(72, 0);    // 360
    expectRingAt(145, 5);   // 725
    expectRingAt(149, 25);  // 745

    twistAt(kTimeOfAmplitudeMinus10, 0.0f);  // ring i at -5 i
    expectRingAt(1, 355);
    expectRingAt(72, 0);   // -360
    expectRingAt(73, 355);
    twistAt(kTimeOfAmplitudeMinus10, -1.0f);
    expectRingAt(0, 359);   // -1
    expectRingAt(72, 359);  // -361
}

TEST(Twist, RingAnglesTruncateTowardZero) {
    startFreshTube(1, kLongTube);
    twistAt(kTimeOfAmplitude03, -5.0f);
    expectRingAt(0, 355);  // -5
    expectRingAt(1, 356);  // -4.85 truncates to -4, not -5
    twistAt(kTimeOfAmplitude03, 0.0f);
    expectRingAt(6, 0);    // 0.9
    expectRingAt(7, 1);    // 1.05
    twistAt(kTimeOfAmplitudeMinus03, 0.0f);
    expectRingAt(7, 359);  // -1.05 truncates to -1
    expectRingAt(6, 0);    // -0.9 truncates to 0
}

TEST(Twist, PhaseMovesByWholeDegreesAndKeepsItsSign) {
    startFreshTube(1, kLongTube);
    struct Case {
        float seconds, phase, after;
    } cases[] = {
        {kTimeOfAmplitude03, 5, 5},       {kTimeOfAmplitudeMinus03, 5, 4},      {kTimeOfAmplitude03, -5, -4},
        {kTimeOfAmplitudeMinus03, -5, -5}, {kTimeOfAmplitude10, 355, 5},         {kTimeOfAmplitudeMinus10, -355, -5},
        {kTimeOfAmplitude10, 0, 10},      {kTimeOfAmplitudeMinus10, -359, -9},  {kTimeOfAmplitude10, 349, 359},
        {0.0f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << c.seconds << " phase " << c.phase);
        twistAt(c.seconds, c.phase);
        EXPECT_EQ(twistPhase, c.after);
    }
}

TEST(Twist, RingsUseThePhaseFromBeforeTheUpdate) {
    startFreshTube(1, kLongTube);
    twistAt(kTimeOfAmplitude10, 20.0f);
    expectRingAt(0, 20);
    expectRingAt(1, 25);
    EXPECT_EQ(twistPhase, 30.0f);
}

TEST(Twist, LeavesDepthsAloneAndTouchesOnlyItsRings) {
    startFreshTube(1, {150, 150, 150, 75, 75, 75});
    ASSERT_EQ(ringCount, 90);
    ringCentres[90] = Point3{-7, -7, -7};
    twistAt(kTimeOfAmplitude10, 0.0f);
    for (int ring = 0; ring < ringCount; ++ring) EXPECT_EQ(ringCentres[ring].z, static_cast<float>((89 - ring) * 9));
    EXPECT_EQ(ringCentres[90].x, -7.0f);
    EXPECT_EQ(ringCentres[90].y, -7.0f);
}
