#pragma once
// The settings' registry storage, the key FALDUNE_SETTINGS_KEY of the current
// user: loadSettings fills Settings from it (defaults where a value is missing
// or unusable), saveSettings writes all six values.
#include "settings/settings.h"

void loadSettings();
void saveSettings();
