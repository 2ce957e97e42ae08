#pragma once
// Tubes beside the shells' one, such as a saver's other monitors: side tube
// `index` (from 1) of a run started at `start` has a seed and a clock of its
// own, so that neither its colours nor its twist and banner repeat the run's
// own tube. Each is a TubeState of the caller's, driven by the calls of
// tube/tube_state.h.
#include <cstdint>

#include "frame/frame_clock.h"

// The seed of `index` seconds after the run's own (tubeSeed), wrapping as it does.
std::uint32_t sideTubeSeed(const TimeStamp& start, int index);

// The run's clock, a third of the swings' 120-second period ahead per index.
float sideTubeSeconds(float elapsedSeconds, int index);
