#pragma once
// One row of the colour field's relaxation, in the instruction sets this build
// has. All variants give the same bits; the colour field runs the widest the
// processor supports.
//
// Each sets out[c], c = 1..rings-2, from the eight neighbours of cell c + 1 in
// the rows above, at and below the point: their sum in double, in a fixed
// order, divided by `divisor`.
using RelaxRow = void (*)(const float* above, const float* row, const float* below, float* out, int rings,
                          double divisor);

void relaxRowSse2(const float* above, const float* row, const float* below, float* out, int rings, double divisor);

// 256-bit variant, built only for 64-bit x86 outside Windows (32-bit Windows
// does not keep the stack aligned for 256-bit registers); call it only when
// relaxRowAvxAvailable().
bool relaxRowAvxAvailable();
void relaxRowAvx(const float* above, const float* row, const float* below, float* out, int rings, double divisor);
