/*
 * Pins down the shape that tube set-up gives a fresh tube: how many points a ring has, how many
 * rings there are, where the points lie on the ring circle and how deep each ring sits. The tests
 * pass slider values or fractions through startFreshTube or setUpTube and read the tube back.
 * Angles are recovered by turning the same start vector again through each whole degree and
 * comparing floats exactly. Every startFreshTube call clears and refills one static tube, so a
 * reference from an earlier call then shows the new contents.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "tube_test_support.h"

namespace {
// The whole degree d (0..360) by which (20, 0, 0) was turned to give `point`.
int ringCircleDegree(const Point3& point) {
    // The search climbs from 0, so a full turn is reported as 360 only because its point differs
    // from the one at 0 in some coordinate. The 30-point case relies on that.
    for (int degree = 0; degree <= 360; ++degree) {
        Point3 candidate{20.0f, 0.0f, 0.0f};
        // The rotation changes its argument in place, hence a new candidate for each degree.
        rotateVector(candidate, 0, 0, degree);
        if (candidate.x == point.x && candidate.y == point.y && candidate.z == point.z) return degree;
    }
    // No whole degree gives this point; -1 matches no expected list and fails the lower bound of
    // 1.
    return -1;
}

std::vector<int> ringCircleDegrees(const TubeState& tube) {
    std::vector<int> degrees;
    for (int j = 0; j < tube.ringPoints; ++j) degrees.push_back(ringCircleDegree(tube.ringCircle[j]));
    return degrees;
}

// XRes decides the points per ring and YRes the number of rings; the other four sliders stay
// fixed.
SliderValues resolutionSliders(std::int32_t xRes, std::int32_t yRes) { return {150, 150, 150, xRes, yRes, 75}; }
}  // namespace

TEST(SetUpTube, CountsTruncate30Plus120TimesTheFraction) {
    // Slider 10 gives 30 + 8 = 38, but 85 gives 97 although 30 + 120 x 85 / 150 is exactly 98: the
    // float result falls just short and truncation drops the rest. The values 95 to 145 in the
    // table lose one in the same way.
    struct Case {
        std::int32_t value;
        int count;
    } cases[] = {{0, 30},    {1, 30},    {75, 90},   {150, 150}, {85, 97},  {95, 105},
                 {105, 113}, {115, 121}, {125, 129}, {135, 137}, {145, 145}, {10, 38}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slider " << c.value);
        // The other slider gets the mirrored value, so mixing up the two counts would show in
        // every row but 75.
        EXPECT_EQ(startFreshTube(1, resolutionSliders(c.value, 150 - c.value)).ringPoints, c.count);
        EXPECT_EQ(startFreshTube(1, resolutionSliders(150 - c.value, c.value)).ringCount, c.count);
    }
}

// Values outside the sliders' range reach startTube only from a caller that
// did not clamp them; the fractions no slider value gives guard the rule itself.
TEST(SetUpTube, CountsStayWithin30To150WhateverTheValuesOrFractions) {
    struct ValueCase {
        std::int32_t value;
        int count;
    } values[] = {{-1, 30}, {-75, 30}, {INT32_MIN, 30}, {151, 150}, {1000, 150}, {INT32_MAX, 150}};
    for (const ValueCase& c : values) {
        SCOPED_TRACE(testing::Message() << "value " << c.value);
        const TubeState& tube = startFreshTube(1, resolutionSliders(c.value, c.value));
        EXPECT_EQ(tube.ringPoints, c.count);
        EXPECT_EQ(tube.ringCount, c.count);
    }

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Converting NaN, an infinity or 1e30 to int is undefined in C++, so the limits have to act
    // before the conversion. 0.999999 gives about 149.9999 and must truncate to 149, not round to
    // 150.
    struct FractionCase {
        float fraction;
        int count;
    } fractions[] = {{-0.5f, 30}, {-inf, 30}, {nan, 30},  {-1e30f, 30}, {1.0001f, 150},
                     {2.0f, 150}, {1e30f, 150}, {inf, 150}, {-0.0f, 30}, {0.999999f, 149}};
    for (const FractionCase& c : fractions) {
        SCOPED_TRACE(testing::Message() << "fraction " << c.fraction);
        TubeState& tube = startFreshTube(1);
        // setUpTube works from the fractions, so overwriting them and running it again replaces
        // the counts that the default sliders gave.
        tube.fraction[XRes] = c.fraction;
        tube.fraction[YRes] = c.fraction;
        setUpTube(tube);
        EXPECT_EQ(tube.ringPoints, c.count);
        EXPECT_EQ(tube.ringCount, c.count);
    }
}

TEST(SetUpTube, DrawsExactlyNineRandomValues) {
    // From fewest to most points and rings, so a draw made per point or per ring would shift the
    // sequence and change the tenth value.
    const SliderValues settings[] = {{150, 150, 150, 0, 0, 0}, kDefaultSliders, {0, 0, 0, 150, 150, 150}};
    for (const SliderValues& values : settings) {
        SCOPED_TRACE(testing::Message() << "XRes " << values[XRes] << " YRes " << values[YRes]);
        TubeState& tube = startFreshTube(4242, values);
        EXPECT_EQ(Random(tube.random), randomValueAfterSeed(4242, 10));
    }
}

TEST(SetUpTube, RingCircleAnglesFollowTheFloatAccumulator) {
    {
        const TubeState& tube = startFreshTube(1, resolutionSliders(0, 75));
        ASSERT_EQ(tube.ringPoints, 30);
        std::vector<int> thirty;
        // The first point already lies one step round, at 12 degrees, and the last one closes the
        // circle at 360.
        for (int j = 1; j <= 30; ++j) thirty.push_back(12 * j);
        EXPECT_EQ(ringCircleDegrees(tube), thirty);
        EXPECT_NEAR(tube.ringCircle[0].x, 19.563f, 1e-3f);
        EXPECT_NEAR(tube.ringCircle[0].y, 4.158f, 1e-3f);
        EXPECT_EQ(tube.ringCircle[29].x, 20.0f);
        EXPECT_NEAR(tube.ringCircle[29].y, 0.0f, 1e-7f);
    }
    {
        // 33 points: 360 / 33 does not add up exactly, so degree 119 comes where
        // 120 would, and the last point stops at 359.
        const TubeState& tube = startFreshTube(1, resolutionSliders(4, 75));  // 30 + 3.2
        ASSERT_EQ(tube.ringPoints, 33);
        const std::vector<int> thirtyThree = {10,  21,  32,  43,  54,  65,  76,  87,  98,  109, 119,
                                              130, 141, 152, 163, 174, 185, 196, 207, 218, 229, 239,
                                              250, 261, 272, 283, 294, 305, 316, 327, 338, 349, 359};
        EXPECT_EQ(ringCircleDegrees(tube), thirtyThree);
    }
    {
        const TubeState& tube = startFreshTube(1, resolutionSliders(150, 75));
        ASSERT_EQ(tube.ringPoints, 150);
        const std::vector<int> degrees = ringCircleDegrees(tube);
        // The step is 360 / 150 = 2.4, so the sums 2.4, 4.8, 7.2, 9.6, 12 and 14.4 lose their
        // fractions.
        EXPECT_EQ(std::vector<int>(degrees.begin(), degrees.begin() + 6), (std::vector<int>{2, 4, 7, 9, 12, 14}));
        EXPECT_EQ(std::vector<int>(degrees.end() - 3, degrees.end()), (std::vector<int>{355, 357, 359}));
    }
}

TEST(SetUpTube, EveryRingCircleStaysOnTheTableAndClosesAt359Or360) {
    // Indexed by the point count itself, hence the extra element.
    std::vector<bool> seen(kMaxRingPoints + 1, false);
    for (std::int32_t xRes = 0; xRes <= kSliderMax; ++xRes) {
        const TubeState& tube = startFreshTube(1, resolutionSliders(xRes, 75));
        const int points = tube.ringPoints;
        SCOPED_TRACE(testing::Message() << "XRes " << xRes << ": " << points << " points");
        ASSERT_GE(points, 30);
        ASSERT_LE(points, kMaxRingPoints);
        seen[points] = true;
        const std::vector<int> degrees = ringCircleDegrees(tube);
        for (int j = 0; j < points; ++j) {
            ASSERT_GE(degrees[j], 1) << "point " << j;
            ASSERT_LE(degrees[j], 360) << "point " << j;
            // About (j + 1) x 360 / points, never more than a degree below.
            const double ideal = (j + 1) * 360.0 / points;
            // With 33 points, point 10 has the ideal angle 120 and gets degree 119, which passes
            // both bounds.
            ASSERT_LE(degrees[j], ideal + 1e-9) << "point " << j;
            ASSERT_GT(degrees[j], ideal - 2) << "point " << j;
        }
        EXPECT_GE(degrees.back(), 359);
        for (int j = 0; j < points; ++j) ASSERT_EQ(tube.ringCircle[j].z, 0.0f);
    }
    // The slider reaches every size the arrays hold.
    for (int points = 30; points <= kMaxRingPoints; ++points) EXPECT_TRUE(seen[points]) << points << " points";
}

// The step is 850 / rings in whole numbers: 28 for 30 rings, 9 for 90, 5 for 150. Ring 0 has the
// greatest depth and the last ring sits at 0, so 30 rings start at 29 x 28 = 812 and not at 850.
TEST(SetUpTube, RingDepthsStepByIntegerDivisionOf850) {
    struct Case {
        std::int32_t yRes;
        int rings, step;
    } cases[] = {{0, 30, 28}, {75, 90, 9}, {150, 150, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rings << " rings");
        const TubeState& tube = startFreshTube(1, resolutionSliders(75, c.yRes));
        ASSERT_EQ(tube.ringCount, c.rings);
        for (int k = 0; k < c.rings; ++k)
            ASSERT_EQ(tube.ringCentres[k].z, static_cast<float>((c.rings - 1 - k) * c.step));
    }
    // Recorded depths for 30, 90 and 150 rings, end to end.
    const struct {
        std::int32_t yRes;
        int ring;
        float depth;
    } recorded[] = {{0, 0, 812.0f},  {0, 1, 784.0f},   {0, 28, 28.0f},   {0, 29, 0.0f},
                    {75, 0, 801.0f}, {75, 89, 0.0f},   {150, 0, 745.0f}, {150, 148, 5.0f}};
    for (const auto& r : recorded) {
        SCOPED_TRACE(testing::Message() << "YRes " << r.yRes << " ring " << r.ring);
        EXPECT_EQ(startFreshTube(1, resolutionSliders(75, r.yRes)).ringCentres[r.ring].z, r.depth);
    }
}
