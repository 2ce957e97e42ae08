/*
 * Chooses one text per setting and parses it, so that every slider gets a value whatever is
 * missing.
 */
#include "web/page_settings.h"

std::int32_t settingFromText(const char* text, std::int32_t fallback) {
    // Holds the fallback before the call, because the result of readSliderValue is not checked.
    std::int32_t value = fallback;
    readSliderValue(text, &value);
    return value;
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
