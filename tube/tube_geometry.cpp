/*
 * Defines the tube's geometry arrays and its counts, which start at zero.
 */
#include "tube/tube_geometry.h"

Point3 baseCircle[kBaseCircleSize];
Point3 ringCircle[kMaxRingPoints];
Point3 ringCentres[kMaxRings];
int ringPoints = 0;
int ringCount = 0;

void buildBaseCircle() {}  // TODO
void setUpTube() {}
