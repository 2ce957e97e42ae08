/*
 * Rotates points by whole degrees with sines and cosines looked up in a table. buildAngleTable
 * must run before the first rotateVector, because an unfilled table holds zeros and would collapse
 * the point. The angles index the table directly, so each must lie from 0 to kAngleTableSize - 1.
 */
#include "tube/angle_table.h"

#include <cmath>

AngleEntry AngleTable[kAngleTableSize];

namespace {
// Radians per degree with pi taken to ten significant digits (3.141592654 / 180).
constexpr double kRadiansPerDegree = 0.017453292522222223;
}

void buildAngleTable() {
    for (int degree = 0; degree < kAngleTableSize; ++degree) {
        const double radians = static_cast<double>(static_cast<float>(degree)) * kRadiansPerDegree;
        AngleTable[degree].sine = static_cast<float>(std::sin(radians));
        AngleTable[degree].cosine = static_cast<float>(std::cos(radians));
    }
}

// Turns about x, then y, then z; another order gives another point. For example, (0, 0, 1) with
// angleY 90 goes to about (1, 0, 0).
void rotateVector(Point3& point, int angleX, int angleY, int angleZ) {
    // Each turn reads the point as the previous turn stored it, in floats.
    {
        const double s = AngleTable[angleX].sine;
        const double c = AngleTable[angleX].cosine;
        const double y = point.y;
        const double z = point.z;
        point.y = static_cast<float>(y * c - z * s);
        point.z = static_cast<float>(y * s + z * c);
    }
    if (angleY > 0) {
        const double s = AngleTable[angleY].sine;
        const double c = AngleTable[angleY].cosine;
        const double x = point.x;
        const double z = point.z;
        point.x = static_cast<float>(x * c + z * s);
        point.z = static_cast<float>(z * c - x * s);
    }
    if (angleZ > 0) {
        const double s = AngleTable[angleZ].sine;
        const double c = AngleTable[angleZ].cosine;
        const double x = point.x;
        const double y = point.y;
        point.x = static_cast<float>(x * c - y * s);
        point.y = static_cast<float>(x * s + y * c);
    }
}
