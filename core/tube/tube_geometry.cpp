#include "tube/tube_geometry.h"

#include "numeric/round_to_float.h"
#include "settings/settings.h"
#include "tube/angle_table.h"
#include "tube/colour_field.h"
#include "tube/tube_state.h"

namespace {
constexpr int kMinCount = 30;
constexpr float kBaseCircleRadius = 10.0f;
constexpr float kRingRadius = 20.0f;
constexpr int kTubeLength = 850;  // depth of the farthest ring, before truncation

// 30 + 120 x fraction, truncated. A fraction outside 0..1 (or not a number) must
// still give a count the fixed arrays can hold, so the result is held in 30..150.
int countFromFraction(float fraction) {
    const double count = kMinCount + 120.0 * static_cast<double>(fraction);
    if (!(count >= kMinCount)) return kMinCount;
    if (count >= kMaxRings) return kMaxRings;
    return static_cast<int>(count);
}

void buildRingCircle(TubeState& tube) {
    // The step is added to a float accumulator, but each point is turned by the
    // truncated unrounded sum, so the angles follow the accumulator's rounding.
    float accumulated = 0.0f;
    for (int j = 0; j < tube.ringPoints; ++j) {
        tube.ringCircle[j] = Point3{kRingRadius, 0.0f, 0.0f};
        const double sum = 360.0 / tube.ringPoints + static_cast<double>(accumulated);
        accumulated = roundToFloat(sum);
        rotateVector(tube.ringCircle[j], 0, 0, static_cast<int>(sum));
    }
}

void setRingDepths(TubeState& tube) {
    const int rings = tube.ringCount;
    if (rings < 1) return;
    const int step = kTubeLength / rings;
    // At most 4172: exact as a float.
    for (int k = 0; k < rings; ++k) tube.ringCentres[k].z = static_cast<float>((rings - 1 - k) * step);
}
}  // namespace

void buildBaseCircle(TubeState& tube) {
    // Turned one table degree at a time, so float rounding drifts along the circle.
    Point3 point{kBaseCircleRadius, 0.0f, 0.0f};
    for (int n = 0; n < kBaseCircleSize; ++n) {
        rotateVector(point, 0, 0, 1);
        tube.baseCircle[n].x = point.x;
        tube.baseCircle[n].y = point.y;
    }
}

void setUpTube(TubeState& tube) {
    tube.ringPoints = countFromFraction(tube.fraction[XRes]);
    tube.ringCount = countFromFraction(tube.fraction[YRes]);
    initColourRates(tube);
    buildRingCircle(tube);
    setRingDepths(tube);
}
