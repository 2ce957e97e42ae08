#pragma once
// Digests of the animation's state, for reproducing and comparing runs: FNV-1a
// (64 bits) over the little-endian bytes of the floats.
#include <cstdint>
#include <cstdio>

#include "tube/colour_field.h"

// x then y of ringCentres[0..ringCount-1].
std::uint64_t ringCentresDigest();

// The front planes, red, green, blue; rows 0..ringPoints-1, each row's columns
// 0..ringCount (the injection column included).
std::uint64_t frontPlanesDigest();

// Calls visit(value) for the cells that frontPlanesDigest covers, in its order.
template <typename Visit>
void forEachFrontCell(Visit visit) {
    for (int p = 0; p < ColourComponentCount; ++p)
        for (int j = 0; j < ringPoints; ++j)
            for (int c = 0; c <= ringCount; ++c) visit(colourField.frontPlanes[p][j][c]);
}

// The run's record, one line each, as faldune-sim prints it:
//   tube points=P rings=N
//   rates injection=R,G,B relax=R,G,B
// written once after startTube.
void writeTubeRecord(std::FILE* out);

//   frame F t=T phase=D centres=HEX field=HEX
// written after frame number `frame` (from 1) advanced the tube at `elapsedSeconds`.
void writeFrameRecord(std::FILE* out, int frame, float elapsedSeconds);
