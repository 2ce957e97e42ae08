/*
 * Random() gives 0 on each call, whatever the seed.
 */
#include "tube/random.h"

void seedRandom(std::uint32_t) {}  // TODO
int Random() { return 0; }
