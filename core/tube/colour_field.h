#pragma once
// The colour field: three planes of intensities, one row per ring point and one
// column per ring, plus an injection column past the last ring.
#include "tube/tube_geometry.h"

struct TubeState;

enum ColourComponent { RedPlane, GreenPlane, BluePlane, ColourComponentCount };

// One cell more per row than the largest tube has rings: a 150-ring tube's
// injection column is cell 150.
constexpr int kFrontPlaneColumns = kMaxRings + 1;

struct ColourField {
    float frontPlanes[ColourComponentCount][kMaxRingPoints][kFrontPlaneColumns];
    float backPlanes[ColourComponentCount][kMaxRingPoints][kMaxRings];
};

// Draws the tube's six rates from the next nine values of its generator.
void initColourRates(TubeState& tube);

// One step of the tube's field at `elapsedSeconds`: injection, relaxation into
// the back planes, shift by one ring.
void stepColourField(TubeState& tube, float elapsedSeconds);
