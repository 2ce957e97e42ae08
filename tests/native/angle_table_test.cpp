/*
 * Checks the rotation arithmetic from the bottom up: the sine and cosine table with one entry per
 * whole degree, the in-place rotation of a point about the three axes, and the base circle made by
 * repeated turning. Exact comparisons are used where rounding must give one particular float,
 * tolerances where small residues are expected.
 */
#include <gtest/gtest.h>

#include "tube_test_support.h"

namespace {
void expectPoint(const Point3& point, float x, float y, float z, float tolerance) {
    EXPECT_NEAR(point.x, x, tolerance);
    EXPECT_NEAR(point.y, y, tolerance);
    EXPECT_NEAR(point.z, z, tolerance);
}
}  // namespace

TEST(AngleTable, HoldsDegrees0Through360WithTheTenDigitPi) {
    const AngleEntry* AngleTable = angleTable().degree;
    // Ends the test on a mismatch, before entry 360 is read.
    ASSERT_EQ(kAngleTableSize, 361);
    EXPECT_NEAR(AngleTable[1].sine, 0.0174524f, 1e-7);
    EXPECT_NEAR(AngleTable[1].cosine, 0.9998477f, 1e-7);
    EXPECT_EQ(AngleTable[0].sine, 0.0f);
    EXPECT_EQ(AngleTable[0].cosine, 1.0f);
    // The slightly large factor leaves tiny values where the true ones are 0.
    EXPECT_NEAR(AngleTable[90].cosine, -2.051e-10, 0.001e-10);
    EXPECT_NEAR(AngleTable[180].sine, -4.102e-10, 0.001e-10);
    EXPECT_NEAR(AngleTable[360].sine, 8.204e-10, 0.001e-10);
    // Exactly 1 despite the large factor: near a peak the cosine falls by half the square of the
    // error, about 3e-19, far below a float's resolution.
    EXPECT_EQ(AngleTable[360].cosine, 1.0f);
    EXPECT_EQ(AngleTable[90].sine, 1.0f);
    EXPECT_EQ(AngleTable[180].cosine, -1.0f);
}

TEST(RotateVector, TurnsCounterClockwiseAboutEachAxis) {
    struct Case {
        const char* name;
        Point3 from;
        int angleX, angleY, angleZ;
        Point3 to;
    } cases[] = {
        {"x by 90: y goes to z", {0, 1, 0}, 90, 0, 0, {0, 0, 1}},
        {"y by 90: z goes to x", {0, 0, 1}, 0, 90, 0, {1, 0, 0}},
        {"z by 90: x goes to y", {1, 0, 0}, 0, 0, 90, {0, 1, 0}},
        {"z by 180", {3, 4, 0}, 0, 0, 180, {-3, -4, 0}},
        // y first, then z: x goes to -z under y, and -z stays under z.
        {"y then z", {1, 0, 0}, 0, 90, 90, {0, 0, -1}},
        // x first, then y: y goes to z, then z goes to x.
        {"x then y", {0, 1, 0}, 90, 90, 0, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point3 point = c.from;
        // Changes the point in place, hence the copy of the case's start.
        rotateVector(point, c.angleX, c.angleY, c.angleZ);
        expectPoint(point, c.to.x, c.to.y, c.to.z, 1e-6f);
    }
}

TEST(RotateVector, ZeroOrNegativeAnglesLeaveThePointAlone) {
    const Point3 start{1.25f, -2.5f, 3.75f};
    // Negative values are tried for y and z only; as table indices they would lie before entry 0.
    const int angles[][3] = {{0, 0, 0}, {0, -1, 0}, {0, 0, -1}, {0, -90, -360}};
    for (const auto& angle : angles) {
        SCOPED_TRACE(testing::Message() << angle[0] << "," << angle[1] << "," << angle[2]);
        Point3 point = start;
        rotateVector(point, angle[0], angle[1], angle[2]);
        EXPECT_EQ(point.x, start.x);
        EXPECT_EQ(point.y, start.y);
        EXPECT_EQ(point.z, start.z);
    }
}

TEST(BaseCircle, IsTurnedDegreeByDegreeAndDrifts) {
    TubeState& tube = freshTube();
    buildBaseCircle(tube);
    const Point3* baseCircle = tube.baseCircle;
    // Entry 0 is already turned by one degree (10 x cos 1, 10 x sin 1), so entry n stands at n + 1
    // degrees and entry 89 at 90.
    expectPoint(baseCircle[0], 9.99848f, 0.174524f, 0.0f, 1e-5f);
    expectPoint(baseCircle[89], 0.0f, 10.00002f, 0.0f, 1e-5f);
    // Not back at (10, 0): the rounding drift of 360 steps.
    EXPECT_NEAR(baseCircle[359].x, 10.00006f, 5e-6f);
    // The table's large factor alone would give about +8e-9 here, so this offset comes from
    // accumulated rounding.
    EXPECT_NEAR(baseCircle[359].y, -3.18e-6f, 0.01e-6f);
    EXPECT_NE(baseCircle[359].x, 10.0f);
    for (int n = 0; n < kBaseCircleSize; ++n) ASSERT_EQ(baseCircle[n].z, 0.0f) << "entry " << n;
}
