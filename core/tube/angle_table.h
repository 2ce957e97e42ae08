#pragma once
// Sines and cosines of whole degrees, and rotation of a point by table angles.
#include "tube/point3.h"

struct AngleEntry {
    float sine;
    float cosine;
};

// Degrees 0 through 360 inclusive.
constexpr int kAngleTableSize = 361;
// Filled by buildAngleTable, the one writer; read-only everywhere else.
extern const AngleEntry (&AngleTable)[kAngleTableSize];

void buildAngleTable();

// Rotates `point` in place about x, then y, then z. Angles are whole degrees used
// directly as table indices: angleX is always applied (0..360); angleY and angleZ
// only when greater than 0 (and then at most 360).
void rotateVector(Point3& point, int angleX, int angleY, int angleZ);
