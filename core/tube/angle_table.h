#pragma once
// Sines and cosines of whole degrees, and rotation of a point by table angles.
#include "tube/point3.h"

struct AngleEntry {
    float sine;
    float cosine;
};

// Degrees 0 through 360 inclusive.
constexpr int kAngleTableSize = 361;

struct AngleTable {
    AngleEntry degree[kAngleTableSize];
};

// The table's entries as computed; angleTable() holds the result.
AngleTable buildAngleTable();

// The one table, built on first use and read-only from then on: every tube reads
// the same entries, and nothing can change them.
const AngleTable& angleTable();

// Rotates `point` in place about x, then y, then z. Angles are whole degrees used
// directly as table indices: angleX is always applied (0..360); angleY and angleZ
// only when greater than 0 (and then at most 360).
void rotateVector(Point3& point, int angleX, int angleY, int angleZ);
