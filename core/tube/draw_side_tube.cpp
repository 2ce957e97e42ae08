// A side tube's frame through OpenGL, apart from side_tube.cpp so that a
// program that only runs side tubes links no OpenGL.
#include "tube/side_tube.h"

void drawSideTubeFrame(SideTube& side, float elapsedSeconds) {
    runWithOwnRandom(side, [&] { drawTubeFrameState(side.tube, elapsedSeconds); });
}
