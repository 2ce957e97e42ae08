// The relaxation's variants for different vector widths must agree bit for bit:
// the Windows build runs the SSE2 one, native runs on most machines the AVX one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "float_bits.h"
#include "tube/colour_relax.h"
#include "tube_test_support.h"

namespace {
constexpr int kWidth = kFrontPlaneColumns;

struct Rows {
    float above[kWidth], row[kWidth], below[kWidth];
};

// Rows mixing ordinary intensities with the awkward values real runs and
// constructed cases meet: zeros, subnormals, the largest floats, signs.
Rows mixedRows(std::uint32_t seed) {
    const float awkward[] = {0.0f, 0x1p-149f, 0x1.8p-130f, 1e-38f, 3.0e38f, -2.5f, 0x1p60f, -0x1p60f, 1.0f, 0x1p-24f};
    Rows rows;
    RandomSource random;
    seedRandom(random, seed);
    float* all[] = {rows.above, rows.row, rows.below};
    for (float* line : all)
        for (int c = 0; c < kWidth; ++c) {
            const int draw = Random(random);
            line[c] = draw % 5 == 0 ? awkward[draw % 10] : static_cast<float>(draw) * 1e-5f;
        }
    return rows;
}
}  // namespace

TEST(RelaxRow, AvxAndSse2VariantsAgreeBitForBit) {
    if (!relaxRowAvxAvailable()) GTEST_SKIP() << "no AVX here or in this build";
    const double divisors[] = {8.6f, 7.8f, 9.4f, 8.0f, 8.62f};
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        const Rows rows = mixedRows(seed);
        for (int rings = 30; rings <= kMaxRings; ++rings)
            for (double divisor : divisors) {
                float narrow[kMaxRings], wide[kMaxRings];
                std::memset(narrow, 0x5a, sizeof narrow);
                std::memset(wide, 0x5a, sizeof wide);
                relaxRowSse2(rows.above, rows.row, rows.below, narrow, rings, divisor);
                relaxRowAvx(rows.above, rows.row, rows.below, wide, rings, divisor);
                ASSERT_TRUE(sameBits(wide, narrow, kMaxRings))
                    << "AVX against SSE2, seed " << seed << ", " << rings << " rings, divisor " << divisor;
            }
    }
}

TEST(RelaxRow, WritesExactlyColumns1ToRingsMinus2) {
    const Rows rows = mixedRows(7);
    const RelaxRow variants[] = {relaxRowSse2, relaxRowAvx};
    for (const RelaxRow relax : variants) {
        if (relax == relaxRowAvx && !relaxRowAvxAvailable()) continue;
        for (int rings : {30, 31, 32, 33, 149, 150}) {
            SCOPED_TRACE(testing::Message() << rings << " rings");
            float out[kMaxRings + 1];
            for (float& cell : out) cell = -7.0f;
            relax(rows.above, rows.row, rows.below, out, rings, 8.6);
            EXPECT_EQ(out[0], -7.0f);
            for (int c = 1; c <= rings - 2; ++c) {
                double sum = rows.above[c];
                for (double term : {rows.above[c + 1], rows.above[c + 2], rows.row[c], rows.row[c + 2], rows.below[c],
                                    rows.below[c + 1], rows.below[c + 2]})
                    sum += term;
                const float expected = static_cast<float>(sum / 8.6);
                ASSERT_TRUE(sameBits(out[c], expected)) << "column " << c;
            }
            for (int c = rings - 1; c <= kMaxRings; ++c) EXPECT_EQ(out[c], -7.0f) << "column " << c;
        }
    }
}
