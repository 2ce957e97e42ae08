#pragma once
// The frame clock: wall-clock readings and the seconds elapsed since the start.
#include <cstdint>

struct TimeStamp {
    std::int32_t seconds;       // whole seconds since 1 January 1970
    std::int32_t microseconds;  // the reading's milliseconds times 1000 (0..999000)
};

// Seconds from the saver window's start reading to the current frame's reading,
// in steps of a millisecond; 0 before the first frame. Written only by the paint handler.
extern float elapsedSeconds;

// Fills `stamp` from the runtime library's current time. Always returns 0.
int readClock(TimeStamp* stamp);

// elapsedSeconds for a frame read at `now` after a start read at `start`.
float secondsBetween(const TimeStamp& start, const TimeStamp& now);
