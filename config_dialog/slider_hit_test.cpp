/*
 * Answers every slider hit test with false, whatever the arguments.
 */
#include "config_dialog/slider_hit_test.h"

#include "settings/settings.h"

bool hitTestSliders(int, int) { return false; }  // TODO
