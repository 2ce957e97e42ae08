#pragma once
// The page's six settings. Each is read from the query string (?red=150&...),
// else from what the settings panel last stored, else its default. The names are
// the settings' registry names in lower case, as the XScreenSaver settings
// file's ids are: red, green, blue, xres, yres, colour.
#include <cstdint>
#include <string>

#include "settings/settings.h"

std::string settingPageName(int setting);

// A decimal integer (optional sign, digits only, any length) is held in 0..150;
// anything else, an empty text among it, gives `fallback`.
std::int32_t settingFromText(const char* text, std::int32_t fallback);

// `queryTexts[k]` and `storedTexts[k]` may be nullptr: no such value. A value in
// the query string that cannot be read gives the default, not the stored one.
SliderValues pageSettings(const char* const queryTexts[SettingCount], const char* const storedTexts[SettingCount]);
