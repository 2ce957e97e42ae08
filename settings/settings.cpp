/*
 * Defines the settings' storage and constant tables, which share one order: index 3 is XRes,
 * default 75, knob origin 305.
 */
#include "settings/settings.h"

SettingEntry Settings[SettingCount];
float fraction[SettingCount];

const char* const settingRegistryName[SettingCount] = {"Red", "Green", "Blue", "XRes", "YRes", "Colour"};
const std::int32_t defaultValue[SettingCount] = {150, 150, 150, 75, 75, 75};
const std::int32_t knobOriginX[SettingCount] = {92, 92, 92, 305, 305, 92};
const std::int32_t knobOffsetYConstant[SettingCount] = {26, 45, 63, 32, 53, 103};

void computeFractions() {}  // TODO
