// A program with AVX instructions (vaddpd): what the instruction check refuses.
#include <immintrin.h>

__attribute__((target("avx"), noinline)) void addFour(double* out, const double* a, const double* b) {
    _mm256_storeu_pd(out, _mm256_add_pd(_mm256_loadu_pd(a), _mm256_loadu_pd(b)));
}

int main() {
    double a[4] = {1, 2, 3, 4}, b[4] = {}, out[4];
    addFour(out, a, b);
    return static_cast<int>(out[0]);
}
