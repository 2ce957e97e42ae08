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

// One cell at a time, in plain C++: built everywhere, and the bits every other
// variant must give.
void relaxRowOneCell(const float* above, const float* row, const float* below, float* out, int rings,
                     double divisor);

// Two cells at a time in 128-bit registers, built only where the compiler
// targets SSE2 (every x86-64 build, the Windows build, WebAssembly SIMD).
// Without it, relaxRowSse2 is the one-cell variant.
bool relaxRowSse2Available();
void relaxRowSse2(const float* above, const float* row, const float* below, float* out, int rings, double divisor);

// 256-bit variant, built only for 64-bit x86 outside Windows (32-bit Windows
// does not keep the stack aligned for 256-bit registers) and run only where
// the processor has AVX. Without it, relaxRowAvx is the one-cell variant.
bool relaxRowAvxAvailable();
void relaxRowAvx(const float* above, const float* row, const float* below, float* out, int rings, double divisor);

// The widest variant that this build and this processor have.
RelaxRow fastestRelaxRow();
