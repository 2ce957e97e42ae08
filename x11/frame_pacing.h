#pragma once
// When the next frame may start: at most one frame per delay, measured from one
// frame's start to the next's, on a monotonic clock in microseconds.
#include <cstdint>

// The earliest start of the frame after one that started at `previousStart`, as
// seen at `now`. A frame that ran late starts the next at once; no burst of
// frames catches up with a schedule that has slipped.
std::int64_t nextFrameStart(std::int64_t previousStart, std::int64_t now, std::int64_t delayMicroseconds);

// Microseconds on a clock that never goes back.
std::int64_t monotonicMicroseconds();
