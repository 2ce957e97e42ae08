#pragma once
// The frame clock's arithmetic: wall-clock readings and the seconds between two
// of them. Each shell keeps its own start reading and frame time.
#include <cstdint>

struct TimeStamp {
    std::int32_t seconds;       // whole seconds since 1 January 1970
    std::int32_t microseconds;  // the reading's milliseconds times 1000 (0..999000)
};

// Fills `stamp` from the runtime library's current time. Always returns 0.
int readClock(TimeStamp* stamp);

// The reading `milliseconds` (0 or more) after 1 January 1970.
TimeStamp timeStampAt(std::int64_t milliseconds);

// Seconds from a start read at `start` to a frame read at `now`, in steps of a
// millisecond: a frame's elapsedSeconds.
float secondsBetween(const TimeStamp& start, const TimeStamp& now);
