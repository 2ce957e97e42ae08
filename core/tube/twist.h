#pragma once
// The twist: moves every ring centre to a point of the base circle.

// Whole degrees, -359..359, accumulated from frame to frame.
extern float twistPhase;

// Ring centres for a frame at `elapsedSeconds`; then the phase moves on.
void twistTube(float elapsedSeconds);
