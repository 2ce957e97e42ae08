/*
 * Holds elapsedSeconds; readClock zeroes the stamp, and secondsBetween gives 0 for any readings.
 */
#include "saver/frame_clock.h"

float elapsedSeconds = 0.0f;

int readClock(TimeStamp* stamp) {
    stamp->seconds = 0;  // TODO
    stamp->microseconds = 0;
    return 0;
}

float secondsBetween(const TimeStamp& /*start*/, const TimeStamp& /*now*/) {
    return 0.0f;  // TODO
}
