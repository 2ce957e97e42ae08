#include "tube/side_tube.h"

#include "numeric/round_to_float.h"
#include "tube/random.h"

namespace {
// A third of the 120-second swing of the twist and the banner.
constexpr double kSecondsAheadPerIndex = 40.0;

// Runs `draw` with the side tube's generator in place of the shells' one.
template <typename Draw>
void withOwnRandom(SideTube& side, Draw draw) {
    const std::uint32_t shells = randomGeneratorState();
    seedRandom(side.random);
    draw();
    side.random = randomGeneratorState();
    seedRandom(shells);
}
}  // namespace

std::uint32_t sideTubeSeed(std::uint32_t seed, int index) { return seed + static_cast<std::uint32_t>(index); }

float sideTubeSeconds(float elapsedSeconds, int index) {
    return roundToFloat(static_cast<double>(elapsedSeconds) + kSecondsAheadPerIndex * index);
}

void startSideTube(SideTube& side, std::uint32_t seed, const SliderValues& values) {
    side.random = seed;
    withOwnRandom(side, [&] { startTubeState(side.tube, seed, values); });
}

void advanceSideTube(SideTube& side, float elapsedSeconds) {
    withOwnRandom(side, [&] { advanceTubeState(side.tube, elapsedSeconds); });
}
