#pragma once
// Bit-for-bit float checks that print both values in full on failure.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <string>

inline std::uint32_t floatBits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// "0x1.99999ap-3 (0.200000003, bits 3e4ccccd)"
inline std::string describeFloat(float value) {
    std::ostringstream text;
    text << std::hexfloat << value << std::defaultfloat << std::setprecision(9) << " (" << value << ", bits "
         << std::hex << std::setw(8) << std::setfill('0') << floatBits(value) << ")";
    return text.str();
}

// Whether two floats have the same bits (so 0 and -0 differ, and a NaN equals its own copy).
inline testing::AssertionResult sameBits(float actual, float expected) {
    if (floatBits(actual) == floatBits(expected)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got " << describeFloat(actual) << ", expected " << describeFloat(expected);
}

// Whether two arrays have the same bits; on failure prints the first element that differs.
inline testing::AssertionResult sameBits(const float* actual, const float* expected, int count) {
    for (int k = 0; k < count; ++k)
        if (floatBits(actual[k]) != floatBits(expected[k]))
            return testing::AssertionFailure() << "element " << k << ": got " << describeFloat(actual[k])
                                               << ", expected " << describeFloat(expected[k]);
    return testing::AssertionSuccess();
}
