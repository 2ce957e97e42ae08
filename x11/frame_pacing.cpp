#include "x11/frame_pacing.h"

#include <chrono>

std::int64_t nextFrameStart(std::int64_t previousStart, std::int64_t now, std::int64_t delayMicroseconds) {
    // Any delay the command line takes: one past the clock's range waits for ever.
    if (delayMicroseconds > INT64_MAX - previousStart) return INT64_MAX;
    const std::int64_t scheduled = previousStart + delayMicroseconds;
    return scheduled > now ? scheduled : now;
}

std::int64_t monotonicMicroseconds() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}
