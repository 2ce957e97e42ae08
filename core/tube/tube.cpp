// Starting and advancing the tube; the OpenGL side is in draw_tube.cpp, so that
// a program that never draws links no OpenGL.
#include "tube/tube.h"

#include <cstring>

#include "settings/settings.h"
#include "tube/angle_table.h"
#include "tube/colour_field.h"
#include "tube/random.h"
#include "tube/tube_geometry.h"
#include "tube/twist.h"

void startTube(std::uint32_t seed, const SliderValues& values) {
    for (int k = 0; k < SettingCount; ++k) Settings[k].value = values[k];
    computeFractions();
    seedRandom(seed);  // nothing may draw from Random between here and setUpTube
    buildAngleTable();
    buildBaseCircle();
    setUpTube();
}

void advanceTube(float elapsedSeconds) {
    stepColourField(elapsedSeconds);
    twistTube(elapsedSeconds);
}

void resetTubeState() {
    std::memset(&colourField, 0, sizeof colourField);
    twistPhase = 0.0f;
}
