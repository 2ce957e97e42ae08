#pragma once
// Shared set-up for the tube's tests: slider values in, a freshly built tube out.
#include <array>
#include <cstdint>

#include "settings/settings.h"
#include "tube/angle_table.h"
#include "tube/colour_field.h"
#include "tube/random.h"
#include "tube/tube.h"
#include "tube/tube_geometry.h"
#include "tube/twist.h"

constexpr SliderValues kDefaultSliders = {150, 150, 150, 75, 75, 75};

inline void useSliders(const SliderValues& values) {
    for (int k = 0; k < SettingCount; ++k) Settings[k].value = values[k];
    computeFractions();
}

// The fraction a slider value gives: the float nearest to value / 150.
inline float sliderFraction(std::int32_t value) { return static_cast<float>(value) / 150.0f; }

// The creation sequence from a given start second, on a cleared field and phase.
inline void startFreshTube(std::uint32_t seed, const SliderValues& values = kDefaultSliders) {
    resetTubeState();
    startTube(seed, values);
}

// The n-th value (from 1) that Random gives after seeding with `seed`.
inline int randomValueAfterSeed(std::uint32_t seed, int n) {
    std::uint32_t state = seed;
    for (int i = 0; i < n; ++i) state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7fffu);
}
