#pragma once
// Reading a whole number from text given by a user (a command line, a query
// string): an optional sign and at least one decimal digit, nothing else. One
// past the 64-bit range reads as the nearest end, so that a caller's own range
// brings it in like any other number out of range.
#include <cstdint>

inline bool readDecimalInteger(const char* text, std::int64_t* value) {
    const bool negative = *text == '-';
    const char* digit = (*text == '-' || *text == '+') ? text + 1 : text;
    if (*digit == '\0') return false;
    // Accumulated as a negative number, whose range reaches one further than
    // the positive one, so INT64_MIN reads exactly.
    std::int64_t sum = 0;
    bool saturated = false;
    for (; *digit; ++digit) {
        if (*digit < '0' || *digit > '9') return false;
        const int d = *digit - '0';
        if (sum < (INT64_MIN + d) / 10) saturated = true;
        if (!saturated) sum = sum * 10 - d;
    }
    if (saturated) *value = negative ? INT64_MIN : INT64_MAX;
    else if (negative) *value = sum;
    else *value = sum == INT64_MIN ? INT64_MAX : -sum;
    return true;
}
