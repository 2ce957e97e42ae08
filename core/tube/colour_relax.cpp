// The one-cell relaxation, which needs nothing of the processor, and the choice
// of variant.
#include "tube/colour_relax.h"

#include "tube/relax_kernel.h"

namespace {
// At width 1 the kernel's main loop reaches column rings - 2 by itself, so its scalar tail has
// nothing left to do.
struct OneCell {
    static constexpr int width = 1;
    using Doubles = double;
    static Doubles broadcast(double value) { return value; }
    static Doubles load(const float* from) { return *from; }
    static Doubles add(Doubles a, Doubles b) { return a + b; }
    static Doubles divide(Doubles a, Doubles b) { return a / b; }
    static void store(float* to, Doubles value) { *to = static_cast<float>(value); }
};
}  // namespace

void relaxRowOneCell(const float* above, const float* row, const float* below, float* out, int rings,
                     double divisor) {
    relaxRow<OneCell>(above, row, below, out, rings, divisor);
}

RelaxRow fastestRelaxRow() {
    // Asked widest first: in an SSE2 build the second question is answered true on every
    // processor, so asking it earlier would keep the AVX variant from ever being chosen.
    if (relaxRowAvxAvailable()) return relaxRowAvx;
    if (relaxRowSse2Available()) return relaxRowSse2;
    return relaxRowOneCell;
}
