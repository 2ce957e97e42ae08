/*
 * Splits the system clock's milliseconds into seconds and microseconds, and turns two such
 * readings into elapsed seconds as a float.
 */
#include "frame/frame_clock.h"

#include <chrono>

#include "numeric/round_to_float.h"

int readClock(TimeStamp* stamp) {
    using namespace std::chrono;
    *stamp = timeStampAt(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
    return 0;
}

TimeStamp timeStampAt(std::int64_t milliseconds) {
    return TimeStamp{static_cast<std::int32_t>(milliseconds / 1000),
                     static_cast<std::int32_t>(milliseconds % 1000) * 1000};
}

namespace {
// 32-bit signed difference that wraps instead of overflowing.
std::int32_t difference(std::int32_t later, std::int32_t earlier) {
    // Unsigned subtraction wraps modulo 2^32, where signed overflow would be undefined.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(later) - static_cast<std::uint32_t>(earlier));
}
}  // namespace

float secondsBetween(const TimeStamp& start, const TimeStamp& now) {
    constexpr float kOneMillionth = 1e-6f;  // the float nearest to 10^-6, widened below
    // The microsecond part may be negative and borrows from the seconds: 10 s 900000 to 12 s
    // 100000 gives 2 - 0.8 = 1.2.
    const double seconds = static_cast<double>(difference(now.seconds, start.seconds)) +
                           static_cast<double>(difference(now.microseconds, start.microseconds)) *
                               static_cast<double>(kOneMillionth);
    return roundToFloat(seconds);
}
