#pragma once
// The twist: moves every ring centre to a point of the base circle.

struct TubeState;

// The tube's ring centres for a frame at `elapsedSeconds`; then its twistPhase
// moves on.
void twistTube(TubeState& tube, float elapsedSeconds);
