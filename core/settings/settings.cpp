/*
 * Brings slider values from text or a registry query into kSliderMin..kSliderMax, and scales
 * slider values by 1/150 into float fractions. Text is clamped while still 64 bits wide, so a huge
 * number lands on an end of the range instead of wrapping.
 */
#include "settings/settings.h"

#include "numeric/decimal_integer.h"
#include "numeric/round_to_float.h"

SettingFractions computeFractions(const SliderValues& values) {
    // The double nearest to 1/150; the product is rounded once, to float.
    const double oneOver150 = 0.006666666666666667;
    SettingFractions fraction;
    for (int i = 0; i < SettingCount; ++i) fraction[i] = roundToFloat(values[i] * oneOver150);
    return fraction;
}

std::int32_t clampSliderValue(std::int64_t value) {
    if (value < kSliderMin) return kSliderMin;
    if (value > kSliderMax) return kSliderMax;
    return static_cast<std::int32_t>(value);
}

bool readSliderValue(const char* text, std::int32_t* value) {
    std::int64_t number;
    if (!readDecimalInteger(text, &number)) return false;
    *value = clampSliderValue(number);
    return true;
}

std::int32_t settingFromQuery(bool querySucceeded, std::uint32_t type, std::uint32_t size,
                              const unsigned char* bytes, std::int32_t fallback) {
    // `bytes` is not touched until all three tests pass; otherwise the fallback is returned as
    // given, without clamping.
    if (!querySucceeded || type != kRegistryTypeDword || size != 4) return fallback;
    const std::uint32_t bits = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                               static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    // The bits are taken as signed, so FF FF FF FF is clamped as -1, not as 4294967295.
    return clampSliderValue(static_cast<std::int32_t>(bits));
}
