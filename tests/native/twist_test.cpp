/*
 * Checks how twistTube places the ring centres on the base circle and moves the phase on. The
 * tests set the phase and the time through twistAt, then compare each ring's x and y with a
 * baseCircle entry. In the 150-ring tube ring i stands at phase + i x A / 2 degrees, where A is
 * the winding amplitude; the angle is truncated, then wrapped into 0..359. The phase itself moves
 * by A after the rings are placed.
 */
#include <gtest/gtest.h>

#include "tube_test_support.h"

namespace {
// Rings up to 149 are checked by index, which the 90 rings of the default sliders would not reach.
const SliderValues kLongTube = {150, 150, 150, 75, 150, 75};  // 150 rings

void twistAt(TubeState& tube, float seconds, float phase) {
    tube.twistPhase = phase;
    twistTube(tube, seconds);
}

// Exact equality holds because a ring's x and y must equal the table entry, not a newly calculated
// point.
void expectRingAt(const TubeState& tube, int ring, int degree) {
    EXPECT_EQ(tube.ringCentres[ring].x, tube.baseCircle[degree].x) << "ring " << ring << " expected degree " << degree;
    EXPECT_EQ(tube.ringCentres[ring].y, tube.baseCircle[degree].y) << "ring " << ring << " expected degree " << degree;
}

// Seconds at which the winding amplitude 10 x sin(t x pi / 60) takes these values.
constexpr float kTimeOfAmplitude10 = 30.0f;
constexpr float kTimeOfAmplitudeMinus10 = 90.0f;
// Small enough that neighbouring rings fall on both sides of a whole degree: ring 6 gets 0.9 and
// ring 7 gets 1.05.
constexpr float kTimeOfAmplitude03 = 0.573f;  // A = 0.29998
constexpr float kTimeOfAmplitudeMinus03 = -0.573f;
}  // namespace

TEST(Twist, AtTimeZeroTheTubeIsStraightAtThePhase) {
    TubeState& tube = startFreshTube(1, kLongTube);
    struct Case {
        float phase;
        int degree;
    } cases[] = {{0, 0}, {100, 100}, {-1, 359}, {-359, 1}, {359, 359}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "phase " << c.phase);
        twistAt(tube, 0.0f, c.phase);
        for (int ring = 0; ring < tube.ringCount; ++ring) expectRingAt(tube, ring, c.degree);
        EXPECT_EQ(tube.twistPhase, c.phase);
    }
    twistAt(tube, 0.0f, 0.0f);
    // Entry 0 of the base circle is already one degree round: 10 x cos 1 is 9.998 and 10 x sin 1
    // is 0.175.
    EXPECT_NEAR(tube.ringCentres[0].x, 9.998f, 1e-3f);
    EXPECT_NEAR(tube.ringCentres[0].y, 0.175f, 1e-3f);
}

TEST(Twist, RingAnglesWrapByFloorModulo) {
    TubeState& tube = startFreshTube(1, kLongTube);
    twistAt(tube, kTimeOfAmplitude10, 0.0f);  // ring i at 5 i
    expectRingAt(tube, 1, 5);
    expectRingAt(tube, 71, 355);
    expectRingAt(tube, 72, 0);    // 360
    expectRingAt(tube, 145, 5);   // 725
    expectRingAt(tube, 149, 25);  // 745

    twistAt(tube, kTimeOfAmplitudeMinus10, 0.0f);  // ring i at -5 i
    expectRingAt(tube, 1, 355);
    expectRingAt(tube, 72, 0);   // -360
    expectRingAt(tube, 73, 355);
    // The % operator would leave -1 for both -1 and -361, an index before the table; the wrap must
    // give 359.
    twistAt(tube, kTimeOfAmplitudeMinus10, -1.0f);
    expectRingAt(tube, 0, 359);   // -1
    expectRingAt(tube, 72, 359);  // -361
}

TEST(Twist, RingAnglesTruncateTowardZero) {
    TubeState& tube = startFreshTube(1, kLongTube);
    twistAt(tube, kTimeOfAmplitude03, -5.0f);
    expectRingAt(tube, 0, 355);  // -5
    expectRingAt(tube, 1, 356);  // -4.85 truncates to -4, not -5
    twistAt(tube, kTimeOfAmplitude03, 0.0f);
    expectRingAt(tube, 6, 0);    // 0.9
    expectRingAt(tube, 7, 1);    // 1.05
    twistAt(tube, kTimeOfAmplitudeMinus03, 0.0f);
    expectRingAt(tube, 7, 359);  // -1.05 truncates to -1
    expectRingAt(tube, 6, 0);    // -0.9 truncates to 0
}

TEST(Twist, PhaseMovesByWholeDegreesAndKeepsItsSign) {
    TubeState& tube = startFreshTube(1, kLongTube);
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
        twistAt(tube, c.seconds, c.phase);
        EXPECT_EQ(tube.twistPhase, c.after);
    }
}

// Ring 0 shows the order: it stands at the old phase 20, while the stored phase is already 30.
TEST(Twist, RingsUseThePhaseFromBeforeTheUpdate) {
    TubeState& tube = startFreshTube(1, kLongTube);
    twistAt(tube, kTimeOfAmplitude10, 20.0f);
    expectRingAt(tube, 0, 20);
    expectRingAt(tube, 1, 25);
    EXPECT_EQ(tube.twistPhase, 30.0f);
}

TEST(Twist, LeavesDepthsAloneAndTouchesOnlyItsRings) {
    TubeState& tube = startFreshTube(1, {150, 150, 150, 75, 75, 75});
    ASSERT_EQ(tube.ringCount, 90);
    // The first slot past the 90 rings in use gets a marker, which a loop running one ring too far
    // would overwrite.
    tube.ringCentres[90] = Point3{-7, -7, -7};
    twistAt(tube, kTimeOfAmplitude10, 0.0f);
    for (int ring = 0; ring < tube.ringCount; ++ring)
        EXPECT_EQ(tube.ringCentres[ring].z, static_cast<float>((89 - ring) * 9));
    EXPECT_EQ(tube.ringCentres[90].x, -7.0f);
    EXPECT_EQ(tube.ringCentres[90].y, -7.0f);
}
