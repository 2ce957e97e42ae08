#pragma once
// The settings' registry storage, HKEY_CURRENT_USER "Software\\Oskarind\\Faldune":
// loadSettings fills Settings from it (defaults where a value is missing or
// unusable), saveSettings writes all six values.
#include "settings/settings.h"

void loadSettings();
void saveSettings();
