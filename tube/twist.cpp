/*
 * Defines the twist phase, which starts at zero.
 */
#include "tube/twist.h"

float twistPhase = 0.0f;

void twistTube() {}  // TODO
