#include "settings/settings.h"

#include "numeric/round_to_float.h"

SettingEntry Settings[SettingCount];
float fraction[SettingCount];

const char* const settingRegistryName[SettingCount] = {"Red", "Green", "Blue", "XRes", "YRes", "Colour"};
const std::int32_t defaultValue[SettingCount] = {150, 150, 150, 75, 75, 75};
const std::int32_t knobOriginX[SettingCount] = {92, 92, 92, 305, 305, 92};
const std::int32_t knobOffsetYConstant[SettingCount] = {26, 45, 63, 32, 53, 103};

void computeFractions() {
    // The double nearest to 1/150; the product is rounded once, to float.
    const double oneOver150 = 0.006666666666666667;
    for (int i = 0; i < SettingCount; ++i) {
        fraction[i] = roundToFloat(Settings[i].value * oneOver150);
    }
}

std::int32_t clampSliderValue(std::int64_t value) {
    if (value < 0) return 0;
    if (value > kSliderMax) return kSliderMax;
    return static_cast<std::int32_t>(value);
}

std::int32_t settingFromQuery(bool querySucceeded, std::uint32_t type, std::uint32_t size,
                              const unsigned char* bytes, std::int32_t fallback) {
    if (!querySucceeded || type != kRegistryTypeDword || size != 4) return fallback;
    const std::uint32_t bits = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                               static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return clampSliderValue(static_cast<std::int32_t>(bits));
}
