#pragma once
// The page's six settings. Each is read from the query string (?red=150&...),
// else from what the settings panel last stored, else its default. Their names
// are the X11 front end's options: red, green, blue, x-res, y-res, colour.
#include <cstdint>

#include "settings/settings.h"

inline const char* settingPageName(int setting) { return settingTable[setting].optionName; }

// The slider value of `text` (readSliderValue); anything else, an empty text
// among it, gives `fallback`.
std::int32_t settingFromText(const char* text, std::int32_t fallback);

// `queryTexts[k]` and `storedTexts[k]` may be nullptr: no such value. A value in
// the query string that cannot be read gives the default, not the stored one.
SliderValues pageSettings(const char* const queryTexts[SettingCount], const char* const storedTexts[SettingCount]);
