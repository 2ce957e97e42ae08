#pragma once
// Shared set-up for the tube's tests: tubes of the tests' own, built by the same
// calls as the shells' tube, which the tests can then arrange as a case needs.
#include <array>
#include <cstdint>
#include <cstring>

#include "settings/settings.h"
#include "tube/angle_table.h"
#include "tube/colour_field.h"
#include "tube/random.h"
#include "tube/tube.h"
#include "tube/tube_geometry.h"
#include "tube/tube_state.h"
#include "tube/twist.h"

constexpr SliderValues kDefaultSliders = {150, 150, 150, 75, 75, 75};

// The fraction a slider value gives: the float nearest to value / 150.
inline float sliderFraction(std::int32_t value) { return static_cast<float>(value) / 150.0f; }

// The tests' tube, all zero as a process starts. Static, for its size; each call
// clears it again, so a test holds one tube at a time.
inline TubeState& freshTube() {
    static TubeState tube;
    std::memset(&tube, 0, sizeof tube);
    return tube;
}

// The creation sequence from a given start second, on a cleared field and phase.
inline TubeState& startFreshTube(std::uint32_t seed, const SliderValues& values = kDefaultSliders) {
    TubeState& tube = freshTube();
    startTubeState(tube, seed, values);
    return tube;
}

// The n-th value (from 1) that Random gives after seeding with `seed`.
inline int randomValueAfterSeed(std::uint32_t seed, int n) {
    std::uint32_t state = seed;
    for (int i = 0; i < n; ++i) state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7fffu);
}
