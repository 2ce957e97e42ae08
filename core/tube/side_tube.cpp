#include "tube/side_tube.h"

#include "numeric/round_to_float.h"

namespace {
// A third of the 120-second swing of the twist and the banner.
constexpr double kSecondsAheadPerIndex = 40.0;
}  // namespace

std::uint32_t sideTubeSeed(std::uint32_t seed, int index) { return seed + static_cast<std::uint32_t>(index); }

float sideTubeSeconds(float elapsedSeconds, int index) {
    return roundToFloat(static_cast<double>(elapsedSeconds) + kSecondsAheadPerIndex * index);
}

void startSideTube(SideTube& side, std::uint32_t seed, const SliderValues& values) {
    side.random = seed;
    runWithOwnRandom(side, [&] { startTubeState(side.tube, seed, values); });
}

void advanceSideTube(SideTube& side, float elapsedSeconds) {
    runWithOwnRandom(side, [&] { advanceTubeState(side.tube, elapsedSeconds); });
}
