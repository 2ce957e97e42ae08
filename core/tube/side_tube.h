#pragma once
// Tubes beside the shells' one, such as a saver's other monitors: each keeps a
// Random sequence of its own, so the shells' tube draws from the generator
// exactly what it would alone, and each side tube is a run of its own seed.
#include <cstdint>

#include "settings/settings.h"
#include "tube/random.h"
#include "tube/tube_state.h"

struct SideTube {
    TubeState tube;
    std::uint32_t random;  // the generator's state between this tube's draws
};

// Side tube `index` (from 1) of a shell whose own tube has `seed` follows the
// seed of `index` seconds later, and its clock runs a third of the swings'
// period ahead per index: neither its colours nor its twist and banner repeat
// the shells' tube.
std::uint32_t sideTubeSeed(std::uint32_t seed, int index);
float sideTubeSeconds(float elapsedSeconds, int index);

// startTubeState and advanceTubeState for a side tube. The generator's state
// is left as it was found.
void startSideTube(SideTube& side, std::uint32_t seed, const SliderValues& values);
void advanceSideTube(SideTube& side, float elapsedSeconds);

// advanceSideTube inside one frame through the current OpenGL context, as
// drawTubeFrame draws the shells' tube.
void drawSideTubeFrame(SideTube& side, float elapsedSeconds);

// Runs `use` with the side tube's generator in place of the one the shells'
// tube draws from, which is then as it was.
template <typename Use>
void runWithOwnRandom(SideTube& side, Use use) {
    const std::uint32_t shells = randomGeneratorState();
    seedRandom(side.random);
    use();
    side.random = randomGeneratorState();
    seedRandom(shells);
}
