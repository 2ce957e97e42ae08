#include <gtest/gtest.h>

#include <cmath>

#include "float_bits.h"
#include "frame/banner_position.h"

namespace {

struct EdgeCase {
    float elapsed;
    float width;
    float edge;
    int column;
};

// Seconds after which the banner's edge in a 152-pixel preview stands at -77.6.
float secondsToPreviewEdge() { return static_cast<float>(std::acos(77.6 / 39.0 - 1.0) / kSwingRadiansPerSecond); }

TEST(BannerLeftEdge, FollowsTheCosineAcrossTheWindow) {
    const EdgeCase cases[] = {
        {0.0f, 1024.0f, 794.0f, 794},    // touches the right edge at the start
        {30.0f, 1024.0f, 397.0f, 397},   // half-way after a quarter period
        {60.0f, 1024.0f, 0.0f, 0},       // touches the left edge
        {90.0f, 1024.0f, 397.0f, 397},   // on its way back
        {120.0f, 1024.0f, 794.0f, 794},  // back at the right edge after one period
        {0.0f, 1920.0f, 1690.0f, 1690},
        {0.0f, 230.0f, 0.0f, 0},         // exactly as wide as the banner: still
        {17.3f, 230.0f, 0.0f, 0},
        {60.0f, 230.0f, 0.0f, 0},
        {0.0f, 152.0f, -78.0f, -78},     // a preview narrower than the banner
        {60.0f, 152.0f, 0.0f, 0},
        {30.0f, 152.0f, -39.0f, -39},
        {-30.0f, 1024.0f, 397.0f, 397},  // a clock set back runs the cosine backwards
        {-60.0f, 1024.0f, 0.0f, 0},
        {-120.0f, 1024.0f, 794.0f, 794},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "elapsed " << c.elapsed << " s, width " << c.width);
        const float edge = bannerLeftEdge(c.elapsed, c.width);
        EXPECT_NEAR(edge, c.edge, 1e-4);
        EXPECT_EQ(bannerColumn(edge), c.column);
    }
}

TEST(BannerLeftEdge, NegativeEdgeDropsItsFractionTowardsZero) {
    const float edge = bannerLeftEdge(secondsToPreviewEdge(), 152.0f);
    EXPECT_NEAR(edge, -77.6f, 1e-3);
    EXPECT_EQ(bannerColumn(edge), -77);
    EXPECT_EQ(bannerColumn(-0.4f), 0);
    EXPECT_EQ(bannerColumn(396.99f), 396);
}

// Expected values: (cos(t x pi / 60) + 1) x (width - 230) / 2 for the exact
// float t, worked out to 60 digits (Python decimal, cosine by its series) and
// rounded once to the nearest float. Near 60 s the cosine is within a few
// millionths of -1, where an error in the product's last bits would show.
TEST(BannerLeftEdge, IsTheCorrectlyRoundedCosineOfTheElapsedTime) {
    const struct {
        float elapsed;
        float width;
        float edge;
    } rows[] = {
        {0.001f, 1366.0f, 0x1.1cp+10f},          {1.0f, 1366.0f, 0x1.1bce2ep+10f},
        {7.25f, 1366.0f, 0x1.11e416p+10f},       {44.444f, 1366.0f, 0x1.6472ep+7f},
        {59.999f, 1366.0f, 0x1.a18cbap-21f},     {86399.5f, 1366.0f, 0x1.1bf38cp+10f},
        {-12.5f, 1366.0f, 0x1.fd4ff6p+9f},       {1.0f, 1024.0f, 0x1.8cba5cp+9f},
        {44.444f, 1024.0f, 0x1.f2467p+6f},       {59.999f, 1024.0f, 0x1.23d7fep-21f},
        {1.0f, 152.0f, -0x1.37c944p+6f},         {7.25f, 152.0f, -0x1.2ce4fp+6f},
        {59.999f, 152.0f, -0x1.cab772p-25f},     {-12.5f, 152.0f, -0x1.17c35cp+6f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "elapsed " << row.elapsed << " s, width " << row.width);
        EXPECT_TRUE(sameBits(bannerLeftEdge(row.elapsed, row.width), row.edge));
    }
}

TEST(BannerLeftEdge, TimeRunningBackwardsRetracesTheForwardPath) {
    for (float t = 0.0f; t <= 120.0f; t += 7.5f) {
        SCOPED_TRACE(testing::Message() << "elapsed " << t);
        EXPECT_EQ(bannerLeftEdge(-t, 800.0f), bannerLeftEdge(t, 800.0f));
    }
}

TEST(BannerLeftEdge, StaysBetweenZeroAndTheFreeWidth) {
    for (int ms = 0; ms <= 240000; ms += 250) {
        const float t = static_cast<float>(ms) / 1000.0f;
        const float wide = bannerLeftEdge(t, 1024.0f);
        const float narrow = bannerLeftEdge(t, 152.0f);
        ASSERT_GE(wide, 0.0f) << t;
        ASSERT_LE(wide, 794.0f) << t;
        ASSERT_LE(narrow, 0.0f) << t;
        ASSERT_GE(narrow, -78.0f) << t;
    }
}

}  // namespace
