#pragma once
// The tube's fixed shape: base circle for the twist, ring cross-section, ring depths.
#include "tube/point3.h"

constexpr int kMaxRingPoints = 150;
constexpr int kMaxRings = 150;
constexpr int kBaseCircleSize = 360;

extern Point3 baseCircle[kBaseCircleSize];
extern Point3 ringCircle[kMaxRingPoints];
extern Point3 ringCentres[kMaxRings];
extern int ringPoints;  // points per ring, 30..150
extern int ringCount;   // rings, 30..150

void buildBaseCircle();

// Counts from the XRes and YRes fractions, the colour field's rates, the ring
// circle and the ring depths. Needs the angle table and a seeded Random.
void setUpTube();
