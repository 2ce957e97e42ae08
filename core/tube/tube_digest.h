#pragma once
// Digests of the animation's state, for reproducing and comparing runs: FNV-1a
// (64 bits) over the little-endian bytes of the floats. Each reads the shells'
// tube unless given another.
#include <cstdint>
#include <cstdio>

#include "tube/colour_field.h"
#include "tube/tube_state.h"

// x then y of ringCentres[0..ringCount-1].
std::uint64_t ringCentresDigest(const TubeState& tube = tubeState());

// The front planes, red, green, blue; rows 0..ringPoints-1, each row's columns
// 0..ringCount (the injection column included).
std::uint64_t frontPlanesDigest(const TubeState& tube = tubeState());

// Calls visit(value) for the cells that frontPlanesDigest covers, in its order.
template <typename Visit>
void forEachFrontCell(Visit visit, const TubeState& tube = tubeState()) {
    for (int p = 0; p < ColourComponentCount; ++p)
        for (int j = 0; j < tube.ringPoints; ++j)
            for (int c = 0; c <= tube.ringCount; ++c) visit(tube.colourField.frontPlanes[p][j][c]);
}

// What the lines of writeTubeRecord and writeFrameRecord say, field by field:
// the one text that faldune-sim's and the X11 front end's --help print, and
// that the README and the manual page are checked against. Begins with "The
// digest" and ends with a newline.
extern const char* const kDigestLinesText;

// The run's record, one line each, as faldune-sim prints it:
//   tube points=P rings=N
//   rates injection=R,G,B relax=R,G,B
// written once after startTube.
void writeTubeRecord(std::FILE* out, const TubeState& tube = tubeState());

//   frame F t=T phase=D centres=HEX field=HEX
// written after frame number `frame` (from 1) advanced the tube at `elapsedSeconds`.
void writeFrameRecord(std::FILE* out, int frame, float elapsedSeconds, const TubeState& tube = tubeState());
