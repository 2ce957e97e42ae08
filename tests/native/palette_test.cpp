/*
 * Checks how many entries a palette gets for a colour depth and how an index turns into a colour.
 * Each channel's bits are cut out of the index by its width and shift, then scaled so that the
 * channel's highest level gives 255. The tests share a layout that splits one byte into three
 * channels, and they call pure lookups, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "saver/palette.h"

namespace {

// 3 red bits at shift 0, 3 green bits at shift 3, 2 blue bits at shift 6.
constexpr ChannelLayout kRed332{3, 0};
constexpr ChannelLayout kGreen332{3, 3};
constexpr ChannelLayout kBlue332{2, 6};

// The depths 32 and 255 matter because shifting a 32-bit int that far is undefined: the cap cannot
// be left until after a shift.
TEST(Palette, EntryCountIsTwoToTheColourBitsAtMost256) {
    const struct {
        int colourBits;
        int entries;
    } rows[] = {{0, 1}, {1, 2}, {4, 16}, {7, 128}, {8, 256}, {9, 256}, {16, 256}, {24, 256}, {32, 256}, {255, 256}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.colourBits << " colour bits");
        EXPECT_EQ(paletteEntryCount(row.colourBits), row.entries);
    }
}

// Scaling is level * 255 / highest level, rounded down. Entry 0x5A holds red 2, green 3 and blue
// 1: 2 * 255 / 7 = 72, 3 * 255 / 7 = 109 and 1 * 255 / 3 = 85.
TEST(Palette, ThreeThreeTwoEntriesScaleEachChannelToFullIntensity) {
    const struct {
        int index;
        int red, green, blue;
    } rows[] = {
        {0x00, 0, 0, 0}, {0x01, 36, 0, 0}, {0x07, 255, 0, 0}, {0x08, 0, 36, 0}, {0x38, 0, 255, 0},
        {0x40, 0, 0, 85}, {0x5A, 72, 109, 85}, {0xC0, 0, 0, 255}, {0xFF, 255, 255, 255},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "entry 0x" << std::hex << row.index);
        const PaletteColour colour = rgbPaletteEntry(row.index, kRed332, kGreen332, kBlue332);
        EXPECT_EQ(colour.red, row.red);
        EXPECT_EQ(colour.green, row.green);
        EXPECT_EQ(colour.blue, row.blue);
        EXPECT_EQ(colour.flags, 0);
    }
}

TEST(Palette, ChannelLevelsRiseMonotonicallyAcrossTheWholePalette) {
    for (int i = 1; i < 8; ++i) {
        SCOPED_TRACE(testing::Message() << "red level " << i);
        EXPECT_GT(rgbPaletteEntry(i, kRed332, kGreen332, kBlue332).red,
                  rgbPaletteEntry(i - 1, kRed332, kGreen332, kBlue332).red);
    }
}

// With no bits the highest level is 0, which the scaling would divide by. Red must come out as it
// does beside a normal green channel.
TEST(Palette, AChannelWithoutBitsGivesNoIntensityInsteadOfDividingByZero) {
    const ChannelLayout none{0, 0};
    for (int index : {0, 1, 0x5A, 0xFF}) {
        SCOPED_TRACE(testing::Message() << "entry " << index);
        const PaletteColour colour = rgbPaletteEntry(index, kRed332, none, kBlue332);
        EXPECT_EQ(colour.green, 0);
        EXPECT_EQ(colour.red, rgbPaletteEntry(index, kRed332, kGreen332, kBlue332).red);
    }
}

TEST(Palette, WideChannelsFollowTheSameFormula) {
    // 8 bits per channel at 16/8/0: an index below 256 only reaches the blue byte.
    const PaletteColour colour = rgbPaletteEntry(0xFF, ChannelLayout{8, 16}, ChannelLayout{8, 8}, ChannelLayout{8, 0});
    EXPECT_EQ(colour.red, 0);
    EXPECT_EQ(colour.green, 0);
    EXPECT_EQ(colour.blue, 255);
    // Integer division makes this 65025 / 65535 = 0.
    EXPECT_EQ(rgbPaletteEntry(0xFF, ChannelLayout{16, 0}, ChannelLayout{0, 0}, ChannelLayout{0, 0}).red, 0xFF * 255 / 65535);
}

}  // namespace
