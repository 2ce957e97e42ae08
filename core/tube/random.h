#pragma once
// The animation's one pseudo-random source: a 32-bit linear congruential generator.
#include <cstdint>

void seedRandom(std::uint32_t seed);

// The generator's state: seedRandom with it carries the sequence on from here.
std::uint32_t randomGeneratorState();

// Next value, 0..32767.
int Random();
