#pragma once
// The settings' registry storage, the key FALDUNE_SETTINGS_KEY of the current
// user: loadSettings fills Settings from it (defaults where a value is missing
// or unusable), saveSettings writes all six values.
#include "settings_registry/settings_entries.h"

void loadSettings();
void saveSettings();
