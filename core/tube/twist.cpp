#include "tube/twist.h"

#include <cmath>

#include "frame/swing_period.h"
#include "tube/tube_geometry.h"
#include "tube/tube_state.h"

namespace {

// Whole degrees into 0..359, rounding toward minus infinity (-1 becomes 359).
int wrapDegrees(int degrees) {
    const int wrapped = degrees % kBaseCircleSize;
    return wrapped < 0 ? wrapped + kBaseCircleSize : wrapped;
}
}  // namespace

void twistTube(TubeState& tube, float elapsedSeconds) {
    // Winding per ring in degrees, -10..10; kept in double.
    const double amplitude = 10.0 * std::sin(static_cast<double>(elapsedSeconds) * kSwingRadiansPerSecond);
    const double phase = tube.twistPhase;
    for (int i = 0; i < tube.ringCount; ++i) {
        const int degree = wrapDegrees(static_cast<int>(amplitude * i * 0.5 + phase));
        tube.ringCentres[i].x = tube.baseCircle[degree].x;
        tube.ringCentres[i].y = tube.baseCircle[degree].y;
    }
    // The phase moves by whole degrees and keeps its sign: -365 leaves -5.
    tube.twistPhase = static_cast<float>(static_cast<int>(amplitude + phase) % 360);  // -359..359: exact
}
