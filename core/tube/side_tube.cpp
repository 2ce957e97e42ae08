#include "tube/side_tube.h"

#include "numeric/round_to_float.h"
#include "tube/tube.h"

namespace {
// A third of the 120-second swing of the twist and the banner.
constexpr double kSecondsAheadPerIndex = 40.0;
}  // namespace

std::uint32_t sideTubeSeed(const TimeStamp& start, int index) {
    return tubeSeed(start) + static_cast<std::uint32_t>(index);
}

float sideTubeSeconds(float elapsedSeconds, int index) {
    return roundToFloat(static_cast<double>(elapsedSeconds) + kSecondsAheadPerIndex * index);
}
