#include "tube/angle_table.h"

#include <cmath>

#include "numeric/round_to_float.h"

namespace {
// Radians per degree with pi taken to ten significant digits (3.141592654 / 180).
constexpr double kRadiansPerDegree = 0.017453292522222223;

// Turns the pair (u, v) counter-clockwise by a table angle, seen from the axis
// that completes u, v to a right-handed frame; both are stored back as floats.
void turnPair(float& u, float& v, int angle) {
    const AngleEntry& entry = angleTable().degree[angle];
    const double s = entry.sine;
    const double c = entry.cosine;
    const double oldU = u;
    const double oldV = v;
    u = roundToFloat(oldU * c - oldV * s);
    v = roundToFloat(oldU * s + oldV * c);
}
}  // namespace

AngleTable buildAngleTable() {
    AngleTable table;
    for (int degree = 0; degree < kAngleTableSize; ++degree) {
        // 0..360 are exact as floats, so the degree needs no rounding of its own.
        const double radians = static_cast<double>(static_cast<float>(degree)) * kRadiansPerDegree;
        table.degree[degree].sine = roundToFloat(std::sin(radians));
        table.degree[degree].cosine = roundToFloat(std::cos(radians));
    }
    return table;
}

const AngleTable& angleTable() {
    // Built once, thread-safely; only the tube's setup turns points, never a frame.
    static const AngleTable table = buildAngleTable();
    return table;
}

void rotateVector(Point3& point, int angleX, int angleY, int angleZ) {
    // Each turn reads the point as the previous turn stored it, in floats.
    turnPair(point.y, point.z, angleX);
    if (angleY > 0) turnPair(point.z, point.x, angleY);
    if (angleZ > 0) turnPair(point.x, point.y, angleZ);
}
