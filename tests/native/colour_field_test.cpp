#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "tube_test_support.h"

namespace {
using Planes = decltype(ColourField::frontPlanes);

constexpr std::uint32_t kSeed = 1700000000;
const SliderValues kNoColour = {0, 0, 0, 0, 0, 75};  // 30 x 30, nothing poured in

// Slider values of a given tube size and colour.
SliderValues tubeOf(std::int32_t xRes, std::int32_t yRes, std::int32_t red = 150, std::int32_t green = 150,
                    std::int32_t blue = 150) {
    return {red, green, blue, xRes, yRes, 75};
}

// The amount poured into point j, component p, in the first step after setup,
// given that step's bound: (the draw mod bound) x 0.0001 x the slider's fraction.
float firstStepAmount(const TubeState& tube, int j, int p, int bound) {
    const int draw = randomValueAfterSeed(kSeed, 9 + 3 * j + p + 1);
    return static_cast<float>(static_cast<double>(draw % bound) * 0.0001f * tube.fraction[p]);
}

bool planeIsBlack(const TubeState& tube, int p) {
    for (int j = 0; j < tube.ringPoints; ++j)
        for (int c = 0; c <= tube.ringCount; ++c)
            if (tube.colourField.frontPlanes[p][j][c] != 0.0f) return false;
    return true;
}

bool columnIsBlack(const TubeState& tube, int c) {
    for (int p = 0; p < ColourComponentCount; ++p)
        for (int j = 0; j < tube.ringPoints; ++j)
            if (tube.colourField.frontPlanes[p][j][c] != 0.0f) return false;
    return true;
}

// The eight neighbours of cell (j, c + 1), in the order in which they are summed.
struct Cell {
    int row, column;
};
std::vector<Cell> neighbourhood(int j, int c) {
    return {{j - 1, c}, {j - 1, c + 1}, {j - 1, c + 2}, {j, c}, {j, c + 2}, {j + 1, c}, {j + 1, c + 1}, {j + 1, c + 2}};
}

// A 30 x 30 tube with an empty red plane, no injections, t = 0 and the given
// YRes fraction; the red neighbourhood of (5, 11) set to `values`, in summing order.
float relaxedRed(const std::vector<float>& values, float yFraction) {
    TubeState& tube = startFreshTube(kSeed, kNoColour);
    tube.fraction[YRes] = yFraction;
    Planes& front = tube.colourField.frontPlanes;
    const std::vector<Cell> cells = neighbourhood(5, 10);
    for (std::size_t k = 0; k < cells.size(); ++k) front[RedPlane][cells[k].row][cells[k].column] = values[k];
    stepColourField(tube, 0.0f);
    return front[RedPlane][5][10];
}
// Beyond any slider's reach: 8.9 - 0.6 x 1.5 makes the divisor exactly 8 at t = 0.
constexpr float kYFractionForDivisorEight = 1.5f;
}  // namespace

TEST(ColourField, FirstStepPoursPointByPointRedGreenBlueUnderBound10) {
    TubeState& tube = startFreshTube(kSeed, tubeOf(75, 75, 150, 75, 30));
    ASSERT_EQ(tube.ringPoints, 90);
    const Planes& front = tube.colourField.frontPlanes;
    const int n = tube.ringCount;
    stepColourField(tube, 0.0f);
    for (int j = 0; j < tube.ringPoints; ++j)
        for (int p = 0; p < ColourComponentCount; ++p) {
            SCOPED_TRACE(testing::Message() << "point " << j << " component " << p);
            ASSERT_EQ(front[p][j][n], firstStepAmount(tube, j, p, 10));
            ASSERT_EQ(front[p][j][n - 1], front[p][j][n]);
        }
}

TEST(ColourField, StepDraws3RandomValuesPerRingPoint) {
    for (std::int32_t xRes : {0, 75, 150}) {
        TubeState& tube = startFreshTube(kSeed, tubeOf(xRes, 75));
        SCOPED_TRACE(testing::Message() << tube.ringPoints << " points");
        stepColourField(tube, 0.0f);
        EXPECT_EQ(Random(tube.random), randomValueAfterSeed(kSeed, 9 + 3 * tube.ringPoints + 1));
    }
}

TEST(ColourField, DivisorAtTimeZeroIsSetByYRes) {
    struct Case {
        std::int32_t yRes;
        float divisor;
    } cases[] = {{75, 8.6f}, {0, 8.9f}, {150, 8.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "YRes " << c.yRes);
        const float expected = static_cast<float>(8.0 / c.divisor);
        EXPECT_EQ(relaxedRed({1, 1, 1, 1, 1, 1, 1, 1}, sliderFraction(c.yRes)), expected);
    }
}

TEST(ColourField, BoundComesFromEComparedWith1BeforeRounding) {
    TubeState& tube = startFreshTube(kSeed, tubeOf(0, 75, 150, 150, 150));
    ASSERT_EQ(tube.ringPoints, 30);
    const Planes& front = tube.colourField.frontPlanes;
    // Red: E = 0.99999998 in double, 1.0 as a float: still below 1, so bound 10.
    tube.injectionRate[RedPlane] = 0x1.00000ap-1f;
    // Blue: a rate of 0 keeps E at 0, so bound 10 whatever the time.
    tube.injectionRate[BluePlane] = 0.0f;
    // (Green, at E = 1.51 and so bound 1, pours nothing: checked below at its own time.)
    stepColourField(tube, 0x1.d27fd2p-6f);
    const int n = tube.ringCount;
    int redPoured = 0;
    for (int j = 0; j < tube.ringPoints; ++j) {
        ASSERT_EQ(front[RedPlane][j][n], firstStepAmount(tube, j, RedPlane, 10)) << "point " << j;
        ASSERT_EQ(front[BluePlane][j][n], firstStepAmount(tube, j, BluePlane, 10)) << "point " << j;
        redPoured += front[RedPlane][j][n] != 0.0f;
    }
    EXPECT_GT(redPoured, 0);

    TubeState& green = startFreshTube(kSeed, tubeOf(0, 75, 150, 150, 150));
    green.injectionRate[GreenPlane] = 0.5f;  // E = 1.51 at t = 0.035: bound 1
    stepColourField(green, 0.035f);
    for (int j = 0; j < green.ringPoints; ++j)
        ASSERT_EQ(green.colourField.frontPlanes[GreenPlane][j][n], 0.0f) << "point " << j;
}

TEST(ColourField, BoundReaches2000AtTheTopOfTheSwing) {
    TubeState& tube = startFreshTube(kSeed, tubeOf(0, 75));
    const Planes& front = tube.colourField.frontPlanes;
    tube.injectionRate[RedPlane] = 0.5f;
    stepColourField(tube, 2.0f);  // rate x t x pi = pi: E = 2000
    float largest = 0.0f;
    for (int j = 0; j < tube.ringPoints; ++j) {
        ASSERT_EQ(front[RedPlane][j][tube.ringCount], firstStepAmount(tube, j, RedPlane, 2000)) << "point " << j;
        largest = std::max(largest, front[RedPlane][j][tube.ringCount]);
    }
    EXPECT_GT(largest, 0.001f);
    EXPECT_LE(largest, 0.1999f);
}

TEST(ColourField, ColumnZeroIsBlackAndTheLastRingRepeatsTheInjection) {
    const std::pair<std::int32_t, std::int32_t> sizes[] = {{0, 0}, {75, 75}, {150, 150}, {0, 150}, {150, 0}};
    for (const auto& [xRes, yRes] : sizes) {
        TubeState& tube = startFreshTube(kSeed, tubeOf(xRes, yRes));
        const Planes& front = tube.colourField.frontPlanes;
        const int n = tube.ringCount;
        SCOPED_TRACE(testing::Message() << tube.ringPoints << " x " << n);
        for (int step = 1; step <= 200; ++step) {
            stepColourField(tube, step * 0.25f);
            for (int p = 0; p < ColourComponentCount; ++p)
                for (int j = 0; j < tube.ringPoints; ++j) {
                    ASSERT_EQ(front[p][j][0], 0.0f) << "step " << step << " point " << j;
                    ASSERT_EQ(front[p][j][n - 1], front[p][j][n]) << "step " << step << " point " << j;
                }
        }
        EXPECT_FALSE(columnIsBlack(tube, 1));
    }
}

TEST(ColourField, RelaxationWrapsAroundTheRing) {
    // One lit cell at point P-1 (then at point 0), column 10: the relaxed columns
    // 8..10 light up at the three points around it, across the wrap, except the
    // cell whose neighbourhood it is the centre of.
    struct Case {
        int litPoint;
        int neighbours[3];  // the point before, itself, the point after
    } cases[] = {{29, {28, 29, 0}}, {0, {29, 0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lit point " << c.litPoint);
        TubeState& tube = startFreshTube(kSeed, kNoColour);
        Planes& front = tube.colourField.frontPlanes;
        tube.fraction[YRes] = kYFractionForDivisorEight;
        front[RedPlane][c.litPoint][10] = 1.0f;
        stepColourField(tube, 0.0f);
        for (int j = 0; j < tube.ringPoints; ++j)
            for (int column = 0; column <= tube.ringCount; ++column) {
                const bool nearPoint = j == c.neighbours[0] || j == c.neighbours[1] || j == c.neighbours[2];
                const bool lit = nearPoint && column >= 8 && column <= 10 && !(j == c.litPoint && column == 9);
                ASSERT_EQ(front[RedPlane][j][column], lit ? 0.125f : 0.0f) << "point " << j << " column " << column;
            }
    }
}

TEST(ColourField, ColourSpreadsTwoColumnsPerStepFromAnEmptyField) {
    for (std::int32_t yRes : {0, 75}) {
        TubeState& tube = startFreshTube(kSeed, tubeOf(75, yRes));
        const int n = tube.ringCount;
        SCOPED_TRACE(testing::Message() << n << " rings");
        const int firstColumnOneStep = n / 2;  // (n - 1) / 2 rounded up
        for (int step = 1; step <= firstColumnOneStep; ++step) {
            stepColourField(tube, 0.0f);  // t stays 0: bound 10, amounts up to 0.0009
            for (int c = 0; c < n - 2 * step && c <= n; ++c)
                ASSERT_TRUE(columnIsBlack(tube, c)) << "step " << step << " column " << c;
            if (n - 2 * step >= 1) {
                ASSERT_FALSE(columnIsBlack(tube, n - 2 * step)) << "step " << step;
            }
            if (step < firstColumnOneStep) {
                ASSERT_TRUE(columnIsBlack(tube, 1)) << "step " << step;
            }
        }
        EXPECT_FALSE(columnIsBlack(tube, 1));
    }
}

TEST(ColourField, ComponentWithSlider0StaysBlack) {
    TubeState& tube = startFreshTube(kSeed, tubeOf(75, 75, 150, 0, 150));
    for (int step = 1; step <= 300; ++step) {
        stepColourField(tube, step * 0.1f);
    }
    EXPECT_TRUE(planeIsBlack(tube, GreenPlane));
    EXPECT_FALSE(planeIsBlack(tube, RedPlane));
    EXPECT_FALSE(planeIsBlack(tube, BluePlane));
}

TEST(ColourField, TubeOf150RingsHasItsInjectionColumnAndTouchesNothingElse) {
    // YRes 150 gives 150 rings, whose injection column lies past the row's
    // 150 cells of the back planes; 149 gives 149, the last cell of the row.
    for (std::int32_t yRes : {150, 149}) {
        TubeState& tube = startFreshTube(kSeed, tubeOf(75, yRes));
        const int rings = tube.ringCount;
        SCOPED_TRACE(testing::Message() << rings << " rings");
        ASSERT_EQ(rings, yRes == 150 ? 150 : 149);
        Planes& front = tube.colourField.frontPlanes;
        auto& back = tube.colourField.backPlanes;
        // Sentinels in every cell the step must leave alone.
        constexpr float kSentinel = 7.0f;
        for (int p = 0; p < ColourComponentCount; ++p) {
            for (int j = 0; j < kMaxRingPoints; ++j) {
                for (int c = 0; c < kFrontPlaneColumns; ++c)
                    if (j >= tube.ringPoints || c > rings) front[p][j][c] = kSentinel;
                for (int c = 0; c < kMaxRings; ++c)
                    if (j >= tube.ringPoints) back[p][j][c] = kSentinel;
            }
        }
        stepColourField(tube, 0.0f);
        for (int p = 0; p < ColourComponentCount; ++p)
            for (int j = 0; j < kMaxRingPoints; ++j) {
                if (j < tube.ringPoints) {
                    ASSERT_EQ(front[p][j][rings], firstStepAmount(tube, j, p, 10)) << "point " << j;
                    ASSERT_EQ(front[p][j][rings - 1], front[p][j][rings]) << "point " << j;
                }
                for (int c = 0; c < kFrontPlaneColumns; ++c) {
                    if (j >= tube.ringPoints || c > rings) {
                        ASSERT_EQ(front[p][j][c], kSentinel) << j << "," << c;
                    }
                }
                for (int c = 0; c < kMaxRings; ++c) {
                    if (j >= tube.ringPoints) {
                        ASSERT_EQ(back[p][j][c], kSentinel) << j << "," << c;
                    }
                }
            }
    }
}

TEST(ColourField, NeighboursAreSummedInTheirFixedOrder) {
    // +2^60 and -2^60 at two of the eight places, 1 at the other six: a 1 summed
    // before both have arrived is lost against 2^60, so exactly the ones summed
    // after the later of the two survive. Every pair pins one more step of the order.
    constexpr float kHuge = 0x1p60f;
    for (int first = 0; first < 8; ++first)
        for (int second = first + 1; second < 8; ++second) {
            SCOPED_TRACE(testing::Message() << "+2^60 at " << first << ", -2^60 at " << second);
            std::vector<float> values(8, 1.0f);
            values[first] = kHuge;
            values[second] = -kHuge;
            EXPECT_EQ(relaxedRed(values, kYFractionForDivisorEight), (7 - second) / 8.0f);
            std::swap(values[first], values[second]);
            EXPECT_EQ(relaxedRed(values, kYFractionForDivisorEight), (7 - second) / 8.0f);
        }
}

TEST(ColourField, NeighbourSumIsKeptInDoublePrecision) {
    // 1 + 2^-24 + 2^-24: in floats each half step is rounded away.
    EXPECT_EQ(relaxedRed({1.0f, 0x1p-24f, 0x1p-24f, 0, 0, 0, 0, 0}, kYFractionForDivisorEight), (1.0f + 0x1p-23f) / 8.0f);
}

TEST(ColourField, SumIsTrulyDividedByTheDivisor) {
    // With YRes at 70 the divisor is 8.62f; this sum over it lies so close to the
    // midway point between two floats that multiplying by the reciprocal, or
    // dividing in single precision, rounds to the other side.
    const float result = relaxedRed({0x1.db0af6p+3f, 0x1.b25c28p-23f, 0x1p-49f, 0, 0, 0, 0, 0}, sliderFraction(70));
    EXPECT_EQ(result, 0x1.b8e002p+0f);
}

TEST(ColourField, SubnormalValuesSurvive) {
    struct Case {
        float value;
    } cases[] = {{0x1p-140f}, {0x1p-149f}, {0x1.8p-130f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value);
        const float result = relaxedRed(std::vector<float>(8, c.value), kYFractionForDivisorEight);
        EXPECT_EQ(result, c.value);
        EXPECT_EQ(std::fpclassify(result), FP_SUBNORMAL);
    }
}

TEST(ColourField, RatesComeFromTheFirstNineDraws) {
    // Draws after seed 1700000000: 28462 1027 22663 | 25444 9533 1366 | 19789 28945 13691.
    struct Case {
        std::int32_t colour;
        float red, green, blue;
    } cases[] = {{75, 62.0f / 600.0f, 44.0f / 600.0f, 89.0f / 600.0f}, {0, 0.62f, 0.44f, 0.89f},
                 {150, 62.0f / 1100.0f, 44.0f / 1100.0f, 89.0f / 1100.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Colour " << c.colour);
        const TubeState& tube = startFreshTube(kSeed, {150, 150, 150, 75, 75, c.colour});
        EXPECT_FLOAT_EQ(tube.injectionRate[RedPlane], c.red);
        EXPECT_FLOAT_EQ(tube.injectionRate[GreenPlane], c.green);
        EXPECT_FLOAT_EQ(tube.injectionRate[BluePlane], c.blue);
        EXPECT_EQ(tube.relaxRate[RedPlane], static_cast<float>(27.0 / (663 + 100)));
        EXPECT_EQ(tube.relaxRate[GreenPlane], static_cast<float>(33.0 / (366 + 100)));
        EXPECT_EQ(tube.relaxRate[BluePlane], static_cast<float>(45.0 / (691 + 100)));
    }
}
