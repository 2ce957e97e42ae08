/*
 * Holds the shared settings and copies their values out in index order.
 */
#include "settings_registry/settings_entries.h"

SettingEntry Settings[SettingCount];

SliderValues settingValues() {
    SliderValues values;
    for (int i = 0; i < SettingCount; ++i) values[i] = Settings[i].value;
    return values;
}
