// Starting and advancing the tube; the OpenGL side is in draw_tube.cpp, so that
// a program that never draws links no OpenGL.
#include "tube/tube.h"

#include "settings/settings.h"
#include "tube/colour_field.h"
#include "tube/tube_geometry.h"
#include "tube/tube_state.h"
#include "tube/twist.h"

namespace {
// The shells' tube: zero at process start, changed only by the calls of tube.h.
TubeState shellTube;
}  // namespace

const TubeState& tubeState() { return shellTube; }

void startTubeState(TubeState& tube, std::uint32_t seed, const SliderValues& values) {
    tube.values = values;
    tube.fraction = computeFractions(values);
    seedRandom(tube.random, seed);  // nothing may draw from it between here and setUpTube
    buildBaseCircle(tube);
    setUpTube(tube);
}

void advanceTubeState(TubeState& tube, float elapsedSeconds) {
    stepColourField(tube, elapsedSeconds);
    twistTube(tube, elapsedSeconds);
}

void startTube(std::uint32_t seed, const SliderValues& values) { startTubeState(shellTube, seed, values); }

void advanceTube(float elapsedSeconds) { advanceTubeState(shellTube, elapsedSeconds); }
