// The relaxation's variants for different vector widths must agree bit for bit
// with the one-cell variant, which is what builds without SSE2 run: the Windows
// build runs the SSE2 one, native x86-64 on most machines the AVX one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "float_bits.h"
#include "tube/colour_relax.h"
#include "tube_test_support.h"

namespace {
constexpr int kWidth = kFrontPlaneColumns;

// The relaxation reads two columns past the one it writes, so with its last output at rings - 2
// each row must hold columns 0 to rings.
struct Rows {
    float above[kWidth], row[kWidth], below[kWidth];
};

// Three rows whose every cell, in order, is cell(random) of a generator seeded with `seed`.
template <typename Cell>
Rows rowsOf(std::uint32_t seed, Cell cell) {
    Rows rows;
    RandomSource random;
    seedRandom(random, seed);
    float* all[] = {rows.above, rows.row, rows.below};
    for (float* line : all)
        for (int c = 0; c < kWidth; ++c) line[c] = cell(random);
    return rows;
}

// Rows mixing ordinary intensities with the awkward values real runs and
// constructed cases meet: zeros, subnormals, the largest floats, signs.
Rows mixedRows(std::uint32_t seed) {
    static const float awkward[] = {0.0f, 0x1p-149f, 0x1.8p-130f, 1e-38f, 3.0e38f, -2.5f, 0x1p60f, -0x1p60f, 1.0f, 0x1p-24f};
    return rowsOf(seed, [](RandomSource& random) {
        const int draw = Random(random);
        return draw % 5 == 0 ? awkward[draw % 10] : static_cast<float>(draw) * 1e-5f;
    });
}

// Rows as a faint tube's far end holds them (tests/golden/subnormals.txt):
// subnormals and the smallest normals, whose relaxed values are subnormal too.
Rows faintRows(std::uint32_t seed) {
    return rowsOf(seed, [](RandomSource& random) {
        const float mantissa = static_cast<float>(Random(random) % 4096);
        return std::ldexp(mantissa, -149 + Random(random) % 12);
    });
}

struct Variant {
    const char* name;
    RelaxRow relax;
    bool (*available)();
};

bool always() { return true; }

const Variant kVariants[] = {
    {"one cell", relaxRowOneCell, always},
    {"SSE2", relaxRowSse2, relaxRowSse2Available},
    {"AVX", relaxRowAvx, relaxRowAvxAvailable},
};
}  // namespace

TEST(RelaxRow, EveryVariantGivesTheOneCellBits) {
    const double divisors[] = {8.6f, 7.8f, 9.4f, 8.0f, 8.62f};
    int compared = 0;
    for (const Variant& variant : kVariants) {
        if (variant.relax == relaxRowOneCell || !variant.available()) continue;
        ++compared;
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            const Rows rows = seed % 2 ? mixedRows(seed) : faintRows(seed);
            for (int rings = 30; rings <= kMaxRings; ++rings)
                for (double divisor : divisors) {
                    float plain[kMaxRings], wide[kMaxRings];
                    std::memset(plain, 0x5a, sizeof plain);
                    std::memset(wide, 0x5a, sizeof wide);
                    relaxRowOneCell(rows.above, rows.row, rows.below, plain, rings, divisor);
                    variant.relax(rows.above, rows.row, rows.below, wide, rings, divisor);
                    ASSERT_TRUE(sameBits(wide, plain, kMaxRings)) << variant.name << " against one cell, seed " << seed
                                                                  << ", " << rings << " rings, divisor " << divisor;
                }
        }
    }
    if (compared == 0) GTEST_SKIP() << "this build has only the one-cell variant";
}

TEST(RelaxRow, FaintRowsRelaxToSubnormals) {
    const Rows rows = faintRows(2);
    float out[kMaxRings];
    relaxRowOneCell(rows.above, rows.row, rows.below, out, kMaxRings, 8.6);
    int subnormal = 0;
    for (int c = 1; c <= kMaxRings - 2; ++c) subnormal += std::fpclassify(out[c]) == FP_SUBNORMAL;
    EXPECT_GT(subnormal, kMaxRings / 2);
}

TEST(RelaxRow, WritesExactlyColumns1ToRingsMinus2) {
    const Rows rows = mixedRows(7);
    for (const Variant& variant : kVariants) {
        if (!variant.available()) continue;
        for (int rings : {30, 31, 32, 33, 149, 150}) {
            SCOPED_TRACE(testing::Message() << variant.name << ", " << rings << " rings");
            float out[kMaxRings + 1];
            for (float& cell : out) cell = -7.0f;
            variant.relax(rows.above, rows.row, rows.below, out, rings, 8.6);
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

// What the colour field runs: on x86 a vector variant, elsewhere the one-cell one.
TEST(RelaxRow, BuildsWithoutSse2RunOneCell) {
#if defined(__x86_64__) || defined(__SSE2__)
    EXPECT_TRUE(relaxRowSse2Available());
    EXPECT_NE(fastestRelaxRow(), relaxRowOneCell);
#else
    EXPECT_FALSE(relaxRowSse2Available());
    EXPECT_FALSE(relaxRowAvxAvailable());
    EXPECT_EQ(fastestRelaxRow(), relaxRowOneCell);
#endif
}
