/*
 * Loading and saving both return without touching Settings or the registry.
 */
#include <windows.h>

#include "settings/settings.h"

void loadSettings() {}  // TODO
void saveSettings() {}
