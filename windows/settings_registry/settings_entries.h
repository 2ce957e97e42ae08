#pragma once
// The Windows program's six settings as its registry store loads and saves them
// and its dialog edits and draws them, in the settings table's order. Only the
// Windows shell has them: the other shells and the core take slider values.
#include <cstdint>

#include "settings/settings.h"

struct SettingEntry {
    std::int32_t value;        // slider value, 0..150
    std::int32_t knobOffsetY;  // always its entry's settingTable knobOffsetY once loaded or hit
};

extern SettingEntry Settings[SettingCount];

// The values of Settings, in their order, as the saver starts its tube with them.
SliderValues settingValues();
