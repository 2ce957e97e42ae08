#pragma once
// Rounding a double result to a 32-bit float so that it stays rounded.
//
// A float that is stored and then read back as a double must be read back as
// the float, bit for bit: the animation's digests depend on it. A plain
// static_cast<float> asks for that, but an optimiser that keeps the value in a
// register may lose the rounding (GCC 12's SLP vectoriser does, at -O3, for two
// of three peeled loop iterations). A volatile object's store and load are
// observable behaviour, so every compiler must store the float and read it back.
#include <cfloat>

// Every float and double operation is carried out in its own type (no x87
// excess precision): the i686 build needs -msse2 -mfpmath=sse.
static_assert(FLT_EVAL_METHOD == 0, "floating-point expressions must be evaluated in their own type");

inline float roundToFloat(double value) {
    volatile float rounded = static_cast<float>(value);
    return rounded;
}
