#pragma once
// Everything the tube is: what startTube builds from the slider values and a
// seed, and what every frame moves on, its random generator included. The
// shells' tube is one instance inside tube.cpp that only the calls of tube.h
// change, and that everyone else reads through tubeState(); tests, measurements
// and a shell with a tube per monitor build tubes of their own with the same
// functions, which share no state but the read-only angle table.
#include <cstdint>

#include "settings/settings.h"
#include "tube/colour_field.h"
#include "tube/point3.h"
#include "tube/random.h"
#include "tube/tube_geometry.h"

struct TubeState {
    SliderValues values;        // what the tube was started with
    SettingFractions fraction;  // their fractions: the sizes, the colours' amounts and speeds

    // The shape, set up once; only the centres' x and y change per frame.
    int ringPoints;  // points per ring, 30..150
    int ringCount;   // rings, 30..150
    Point3 baseCircle[kBaseCircleSize];
    Point3 ringCircle[kMaxRingPoints];
    Point3 ringCentres[kMaxRings];  // depths from setup, x and y from each frame's twist

    // The colours, stepped once per frame; kept when a new tube is started.
    ColourField colourField;
    float injectionRate[ColourComponentCount];
    float relaxRate[ColourComponentCount];

    // The generator, seeded by startTube; the setup and every frame's injection draw from it.
    RandomSource random;

    // Whole degrees, -359..359, accumulated from frame to frame; kept when a new tube is started.
    float twistPhase;
};

// The shells' tube, as startTube, advanceTube and drawTubeFrame left it.
const TubeState& tubeState();

// What startTube and advanceTube do to the shells' tube, done to `tube`.
void startTubeState(TubeState& tube, std::uint32_t seed, const SliderValues& values);
void advanceTubeState(TubeState& tube, float elapsedSeconds);

// drawTube, drawTubeFrame and redrawTubeFrame for `tube`: a shell that shows
// several tubes at once (one per monitor) holds one state for each.
void drawTubeState(const TubeState& tube);
void drawTubeFrameState(TubeState& tube, float elapsedSeconds);
void redrawTubeFrameState(const TubeState& tube);
