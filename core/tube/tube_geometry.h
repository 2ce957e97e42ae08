#pragma once
// The tube's fixed shape: base circle for the twist, ring cross-section, ring depths.
#include "tube/point3.h"

struct TubeState;

constexpr int kMaxRingPoints = 150;
constexpr int kMaxRings = 150;
constexpr int kBaseCircleSize = 360;

// The tube's base circle, from the angle table.
void buildBaseCircle(TubeState& tube);

// Counts from the tube's XRes and YRes fractions, the colour field's rates, the
// ring circle and the ring depths. Needs the tube's generator seeded.
void setUpTube(TubeState& tube);
