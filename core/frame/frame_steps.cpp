/*
 * Counts the due steps by one division, keeping no state but the caller's `due`.
 */
#include "frame/frame_steps.h"

int stepsDue(std::int64_t* due, std::int64_t now, std::int64_t period) {
    if (period <= 0) {
        *due = now;
        return 1;
    }
    const std::int64_t from = *due - period / 2;
    if (now < from) return 0;
    // Period 10, due 100, now 117: 22 / 10 + 1 = 3 steps, due 130.
    const std::int64_t steps = (now - from) / period + 1;
    if (steps > kMostStepsPerFrame) {
        *due = now + period;
        return 1;
    }
    *due += steps * period;
    return static_cast<int>(steps);
}
