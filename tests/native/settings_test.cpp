// The settings table, its fractions and what a stored registry value yields.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "settings/settings.h"
#include "tube/tube.h"
#include "tube/tube_state.h"

// What a fresh user starts from, with nothing stored and no option given: full
// red, green and blue, and the middle of the speed and of both resolutions,
// that is a tube of 90 points by 90 rings.
TEST(SettingsDefaults, AFreshUserGetsFullColourAndAMiddleSizedTube) {
    const SliderValues defaults = defaultSliderValues();
    for (int i = 0; i < SettingCount; ++i) EXPECT_EQ(defaults[i], settingTable[i].defaultValue);
    const SettingFractions fraction = computeFractions(defaults);
    const SettingFractions expected = {1.0f, 1.0f, 1.0f, 0.5f, 0.5f, 0.5f};
    for (int i = 0; i < SettingCount; ++i) EXPECT_EQ(fraction[i], expected[i]) << settingTable[i].registryName;
    startTube(1, defaults);
    EXPECT_EQ(tubeState().ringPoints, 90);
    EXPECT_EQ(tubeState().ringCount, 90);
}

TEST(SettingsFractions, EachEntryTakesItsOwnValue) {
    const SettingFractions fraction = computeFractions({0, 1, 75, 149, 150, 30});
    EXPECT_EQ(fraction[Red], 0.0f);
    EXPECT_EQ(fraction[Green], 1.0f / 150.0f);
    EXPECT_EQ(fraction[Blue], 0.5f);
    EXPECT_EQ(fraction[XRes], 0x1.fc963p-1f);  // the float nearest to 149 / 150, just below 1
    EXPECT_EQ(fraction[YRes], 1.0f);
    EXPECT_EQ(fraction[Colour], 0.2f);
}

// For every slider value the fraction is the float nearest to value / 150,
// judged exactly: a float times 150 is exact in double.
TEST(SettingsFractions, EveryValueGivesTheNearestFloat) {
    for (std::int32_t v = 0; v <= kSliderMax; ++v) {
        SCOPED_TRACE(v);
        const SettingFractions fraction = computeFractions({v, v, v, v, v, v});
        const float f = fraction[Red];
        const double error = std::fabs(static_cast<double>(f) * 150.0 - v);
        const float below = std::nextafter(f, 0.0f);
        const float above = std::nextafter(f, 2.0f);
        EXPECT_LE(error, std::fabs(static_cast<double>(below) * 150.0 - v));
        EXPECT_LE(error, std::fabs(static_cast<double>(above) * 150.0 - v));
        for (int i = 1; i < SettingCount; ++i) EXPECT_EQ(fraction[i], f);
    }
}

TEST(SettingsClamp, ValuesOutsideTheSliderRangeComeToItsEnds) {
    const struct {
        std::int64_t in;
        std::int32_t out;
    } rows[] = {{0, 0},       {1, 1},       {75, 75},        {150, 150},           {151, 150},
                {100000, 150}, {-1, 0},      {-5, 0},         {INT32_MIN, 0},       {INT32_MAX, 150},
                {INT64_MIN, 0}, {INT64_MAX, 150}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.in);
        EXPECT_EQ(clampSliderValue(row.in), row.out);
    }
}

// A value typed by a user (the X11 options, the web page's query) reads as
// one number and is then held in the slider's range; nothing else reads.
TEST(SettingsText, ADecimalIntegerReadsAndIsClampedAnythingElseDoesNot) {
    const struct {
        const char* text;
        bool reads;
        std::int32_t value;
    } rows[] = {{"0", true, 0},     {"75", true, 75},   {"+150", true, 150}, {"151", true, 150},
                {"-1", true, 0},    {"007", true, 7},   {"99999999999999999999999", true, 150},
                {"-99999999999999999999999", true, 0},  {"", false, 0},      {"-", false, 0},
                {" 5", false, 0},   {"5 ", false, 0},   {"5.0", false, 0},   {"0x10", false, 0},
                {"1e2", false, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        std::int32_t value = -7;
        EXPECT_EQ(readSliderValue(row.text, &value), row.reads);
        EXPECT_EQ(value, row.reads ? row.value : -7);
    }
}

// One registry query's outcome: its success, reported type and size, and the
// four bytes it left in the buffer.
TEST(SettingsQuery, OnlyAFourByteDwordIsTakenAndThenClamped) {
    const std::uint32_t kSz = 1, kBinary = 3, kBigEndian = 5, kQword = 11;
    const struct {
        const char* what;
        bool succeeded;
        std::uint32_t type, size;
        unsigned char bytes[4];
        std::int32_t expected;  // with a default of 75
    } rows[] = {
        {"stored 42", true, kRegistryTypeDword, 4, {42, 0, 0, 0}, 42},
        {"stored 0 is not the default", true, kRegistryTypeDword, 4, {0, 0, 0, 0}, 0},
        {"stored 150", true, kRegistryTypeDword, 4, {150, 0, 0, 0}, 150},
        {"little-endian", true, kRegistryTypeDword, 4, {0x8c, 0x00, 0x00, 0x00}, 140},
        {"high byte set", true, kRegistryTypeDword, 4, {0, 0, 0, 0x2a}, 150},
        {"stored 151", true, kRegistryTypeDword, 4, {151, 0, 0, 0}, 150},
        {"stored 100000", true, kRegistryTypeDword, 4, {0xa0, 0x86, 0x01, 0x00}, 150},
        {"stored -5", true, kRegistryTypeDword, 4, {0xfb, 0xff, 0xff, 0xff}, 0},
        {"stored INT32_MIN", true, kRegistryTypeDword, 4, {0, 0, 0, 0x80}, 0},
        {"query failed", false, kRegistryTypeDword, 4, {42, 0, 0, 0}, 75},
        {"data too long", false, kBinary, 8, {42, 0, 0, 0}, 75},
        {"string", true, kSz, 4, {'4', '2', 0, 0}, 75},
        {"four-byte binary", true, kBinary, 4, {42, 0, 0, 0}, 75},
        {"big-endian dword", true, kBigEndian, 4, {0, 0, 0, 42}, 75},
        {"qword type", true, kQword, 4, {42, 0, 0, 0}, 75},
        {"dword of two bytes", true, kRegistryTypeDword, 2, {42, 0, 0, 0}, 75},
        {"dword of no bytes", true, kRegistryTypeDword, 0, {42, 0, 0, 0}, 75},
        {"dword of eight bytes", true, kRegistryTypeDword, 8, {42, 0, 0, 0}, 75},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(settingFromQuery(row.succeeded, row.type, row.size, row.bytes, 75), row.expected);
    }
}
