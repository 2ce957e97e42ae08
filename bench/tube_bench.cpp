// Cost of the tube's per-frame work on the CPU, apart from any OpenGL driver:
// the colour field's step next to a plain copy of the same planes, the twist,
// and the drawing into OpenGL entry points that do nothing.
#include <benchmark/benchmark.h>

#include <cstring>

#include "settings/settings.h"
#include "tube/colour_field.h"
#include "tube/colour_relax.h"
#include "tube/tube.h"
#include "tube/tube_geometry.h"
#include "tube/tube_state.h"
#include "tube/twist.h"

namespace {
TubeState tube;  // the measured tube, apart from the shells' one
auto& field = tube.colourField;
const int& ringPoints = tube.ringPoints;
const int& ringCount = tube.ringCount;

// The slider values of a size x size tube.
SliderValues squareTube(int size) {
    const std::int32_t resolution = (size - 30) * 150 / 120;
    return {150, 150, 150, resolution, resolution, 75};
}

// The measured tube at size x size, its field already coloured by a few seconds of frames.
void setUpSquareTube(int size) {
    std::memset(&tube, 0, sizeof tube);
    startTubeState(tube, 1700000000, squareTube(size));
    for (int frame = 0; frame < 300; ++frame) stepColourField(tube, frame * 0.016f);
}

void BM_StepColourField(benchmark::State& state) {
    setUpSquareTube(static_cast<int>(state.range(0)));
    int frame = 300;
    for (auto _ : state) {
        stepColourField(tube, (frame++ % 4000) * 0.016f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 3 * ringPoints * ringCount);
}

// The yardstick: one copy of the cells a step writes, three planes of
// ringPoints rows by ringCount cells, from the front into the back planes.
void BM_PlaneCopy(benchmark::State& state) {
    setUpSquareTube(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (int p = 0; p < ColourComponentCount; ++p)
            for (int j = 0; j < ringPoints; ++j)
                std::memcpy(field.backPlanes[p][j], field.frontPlanes[p][j], sizeof(float) * ringCount);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 3 * ringPoints * ringCount);
}

// The relaxation alone, all points of the three planes, in each variant: the
// Windows build always runs the SSE2 one, builds for other processors the one-cell one.
void relaxAllPoints(RelaxRow relax) {
    auto& front = field.frontPlanes;
    for (int p = 0; p < ColourComponentCount; ++p)
        for (int j = 0; j < ringPoints; ++j)
            relax(front[p][j == 0 ? ringPoints - 1 : j - 1], front[p][j], front[p][j == ringPoints - 1 ? 0 : j + 1],
                  field.backPlanes[p][j], ringCount, 8.6);
}

void BM_RelaxOneCell(benchmark::State& state) {
    setUpSquareTube(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        relaxAllPoints(relaxRowOneCell);
        benchmark::ClobberMemory();
    }
}

void BM_RelaxSse2(benchmark::State& state) {
    setUpSquareTube(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        relaxAllPoints(relaxRowSse2);
        benchmark::ClobberMemory();
    }
}

void BM_RelaxAvx(benchmark::State& state) {
    if (!relaxRowAvxAvailable()) {
        state.SkipWithError("no AVX");
        return;
    }
    setUpSquareTube(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        relaxAllPoints(relaxRowAvx);
        benchmark::ClobberMemory();
    }
}

void BM_TwistTube(benchmark::State& state) {
    setUpSquareTube(static_cast<int>(state.range(0)));
    int frame = 0;
    for (auto _ : state) {
        twistTube(tube, (frame++ % 4000) * 0.016f);
        benchmark::ClobberMemory();
    }
}

void BM_DrawTube(benchmark::State& state) {
    setUpSquareTube(static_cast<int>(state.range(0)));
    twistTube(tube, 0.0f);
    for (auto _ : state) drawTubeState(tube);
    state.SetItemsProcessed(state.iterations() * (ringCount - 1) * (2 * ringPoints + 2));
}

// The shells' own call, on the shells' tube.
void BM_DrawTubeFrame(benchmark::State& state) {
    startTube(1700000000, squareTube(static_cast<int>(state.range(0))));
    for (int frame = 0; frame < 300; ++frame) advanceTube(frame * 0.016f);
    int frame = 300;
    for (auto _ : state) {
        drawTubeFrame((frame++ % 4000) * 0.016f);
    }
}
}  // namespace

BENCHMARK(BM_StepColourField)->Arg(30)->Arg(90)->Arg(150);
BENCHMARK(BM_PlaneCopy)->Arg(30)->Arg(90)->Arg(150);
BENCHMARK(BM_RelaxOneCell)->Arg(150);
BENCHMARK(BM_RelaxSse2)->Arg(150);
BENCHMARK(BM_RelaxAvx)->Arg(150);
BENCHMARK(BM_TwistTube)->Arg(30)->Arg(150);
BENCHMARK(BM_DrawTube)->Arg(30)->Arg(90)->Arg(150);
BENCHMARK(BM_DrawTubeFrame)->Arg(90)->Arg(150);
