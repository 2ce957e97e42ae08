#include "web/page_settings.h"

#include <cstdlib>
#include <cstring>

std::int32_t settingFromText(const char* text, std::int32_t fallback) {
    const bool negative = *text == '-';
    const char* digits = (*text == '-' || *text == '+') ? text + 1 : text;
    if (!*digits) return fallback;
    for (const char* c = digits; *c; ++c)
        if (*c < '0' || *c > '9') return fallback;
    while (*digits == '0' && digits[1]) ++digits;
    // More digits than an int64 holds is past either end of the slider anyway.
    const std::int64_t magnitude = std::strlen(digits) > 18 ? INT64_MAX : std::strtoll(digits, nullptr, 10);
    return clampSliderValue(negative ? -magnitude : magnitude);
}

SliderValues pageSettings(const char* const queryTexts[SettingCount], const char* const storedTexts[SettingCount]) {
    SliderValues values;
    for (int k = 0; k < SettingCount; ++k) {
        const char* text = queryTexts[k] ? queryTexts[k] : storedTexts[k];
        const std::int32_t fallback = settingTable[k].defaultValue;
        values[k] = text ? settingFromText(text, fallback) : fallback;
    }
    return values;
}
