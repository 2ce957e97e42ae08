#pragma once
// One row of the colour field's relaxation, written once for any vector width. `Lanes`
// supplies a width, widening loads of floats, addition, true division and
// narrowing stores; each lane is one cell, and vector arithmetic is element by
// element IEEE arithmetic, so every width gives the same bits as one cell at a time.
// Nothing here may use the standard library: one instantiation is compiled for
// a wider instruction set than the rest of the program.
//
// A file that builds the kernel for a wider instruction set defines
// RELAX_KERNEL_TARGET as that target's attribute, which its Lanes' member
// functions carry too, before it includes this header. The kernel has internal
// linkage, so each file's build of it is its own.
#ifndef RELAX_KERNEL_TARGET
#define RELAX_KERNEL_TARGET
#endif

namespace {
// Column c of `out` from the eight neighbours of cell c + 1, c = 1..rings - 2,
// summed in double in one fixed order and divided (never multiplied by the
// reciprocal) by the divisor.
template <typename Lanes>
RELAX_KERNEL_TARGET inline void relaxRow(const float* above, const float* row, const float* below, float* out, int rings,
                                         double divisor) {
    const int lastColumn = rings - 2;
    const typename Lanes::Doubles divisors = Lanes::broadcast(divisor);
    int c = 1;
    for (; c + Lanes::width - 1 <= lastColumn; c += Lanes::width) {
        typename Lanes::Doubles sum = Lanes::load(above + c);
        sum = Lanes::add(sum, Lanes::load(above + c + 1));
        sum = Lanes::add(sum, Lanes::load(above + c + 2));
        sum = Lanes::add(sum, Lanes::load(row + c));
        sum = Lanes::add(sum, Lanes::load(row + c + 2));
        sum = Lanes::add(sum, Lanes::load(below + c));
        sum = Lanes::add(sum, Lanes::load(below + c + 1));
        sum = Lanes::add(sum, Lanes::load(below + c + 2));
        Lanes::store(out + c, Lanes::divide(sum, divisors));
    }
    for (; c <= lastColumn; ++c) {
        double sum = above[c];
        sum += above[c + 1];
        sum += above[c + 2];
        sum += row[c];
        sum += row[c + 2];
        sum += below[c];
        sum += below[c + 1];
        sum += below[c + 2];
        out[c] = static_cast<float>(sum / divisor);
    }
}
}  // namespace
