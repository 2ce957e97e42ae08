// The embedded banner reads back as the Windows resource's picture, and frames
// keep to their delay from start to start.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "x11/bmp_image.h"
#include "x11/frame_pacing.h"

extern const unsigned char bannerBmp[];
extern const std::size_t bannerBmp_size;

namespace {

RgbImage image;

TEST(EmbeddedBanner, Is230By10WithBlackEnds) {
    ASSERT_TRUE(decodeBmp24(bannerBmp, bannerBmp_size, &image));
    EXPECT_EQ(image.width, 230);
    EXPECT_EQ(image.height, 10);
    bool artInside = false;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t pixel = image.pixels[y * image.width + x];
            if (x < 22 || x >= 230 - 22) {
                EXPECT_EQ(pixel, 0u) << x << "," << y;
            }
            artInside = artInside || pixel != 0;
        }
    EXPECT_TRUE(artInside);
}

// A 2 x 2 bottom-up BMP: bottom row red, green; top row blue, white.
std::vector<unsigned char> twoByTwo() {
    std::vector<unsigned char> bmp(54 + 16, 0);
    auto put32 = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, 70);
    put32(10, 54);
    put32(14, 40);
    put32(18, 2);
    put32(22, 2);
    bmp[26] = 1;
    bmp[28] = 24;
    const unsigned char rows[16] = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
    std::memcpy(bmp.data() + 54, rows, sizeof rows);
    return bmp;
}

TEST(Bmp24, RowsComeTopDownAsRgb) {
    const std::vector<unsigned char> bmp = twoByTwo();
    ASSERT_TRUE(decodeBmp24(bmp.data(), bmp.size(), &image));
    EXPECT_EQ(image.pixels[0], 0x0000ffu);
    EXPECT_EQ(image.pixels[1], 0xffffffu);
    EXPECT_EQ(image.pixels[2], 0xff0000u);
    EXPECT_EQ(image.pixels[3], 0x00ff00u);
}

TEST(Bmp24, RefusesWhatItCannotRead) {
    std::vector<unsigned char> bmp = twoByTwo();
    EXPECT_FALSE(decodeBmp24(bmp.data(), bmp.size() - 1, &image)) << "short pixel rows";
    EXPECT_EQ(image.width, 0);
    bmp[28] = 8;
    EXPECT_FALSE(decodeBmp24(bmp.data(), bmp.size(), &image)) << "8 bits per pixel";
    bmp = twoByTwo();
    bmp[30] = 1;
    EXPECT_FALSE(decodeBmp24(bmp.data(), bmp.size(), &image)) << "compressed";
    bmp = twoByTwo();
    bmp[20] = 0x10;  // 1048578 pixels wide
    EXPECT_FALSE(decodeBmp24(bmp.data(), bmp.size(), &image)) << "too large";
}

TEST(FramePacing, StartToStart) {
    struct Row {
        std::int64_t previousStart, now, delay, next;
    };
    const Row rows[] = {
        {1000, 1005, 16667, 17667},   // drawn quickly: wait for the rest of the delay
        {1000, 17667, 16667, 17667},  // exactly on time
        {1000, 40000, 16667, 40000},  // ran late: next starts at once, no catching up
        {1000, 1005, 0, 1005},        // no cap
        // A delay past the clock's range waits for ever rather than wrapping round to "now".
        {1000, 1005, INT64_MAX, INT64_MAX},
        {INT64_MAX - 10, INT64_MAX - 5, 16667, INT64_MAX},
    };
    for (const Row& row : rows) EXPECT_EQ(nextFrameStart(row.previousStart, row.now, row.delay), row.next);
}

}  // namespace
