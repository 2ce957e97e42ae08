// The one reading of a whole number from a user's text: what every command
// line and the page's query string accept, and what a number past 64 bits gives.
#include <gtest/gtest.h>

#include <cstdint>

#include "numeric/decimal_integer.h"

TEST(DecimalInteger, ReadsSignedDigitsAndSaturatesPast64Bits) {
    struct Row {
        const char* text;
        std::int64_t expected;
    } rows[] = {
        {"0", 0},
        {"-0", 0},
        {"+150", 150},
        {"007", 7},
        {"-5", -5},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", INT64_MAX},
        {"-9223372036854775809", INT64_MIN},
        {"99999999999999999999999999999999", INT64_MAX},
        {"-99999999999999999999999999999999", INT64_MIN},
        {"000000000000000000000000000000150", 150},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        std::int64_t value = 12345;
        ASSERT_TRUE(readDecimalInteger(row.text, &value));
        EXPECT_EQ(value, row.expected);
    }
}

TEST(DecimalInteger, RefusesAnythingButOneSignAndDigits) {
    for (const char* text : {"", "-", "+", " 1", "1 ", "1,2", "0x10", "1e3", "1.5", "--1", "+-1", "12a"}) {
        SCOPED_TRACE(text);
        std::int64_t value = 12345;
        EXPECT_FALSE(readDecimalInteger(text, &value));
        EXPECT_EQ(value, 12345) << "a refused text leaves the value alone";
    }
}
