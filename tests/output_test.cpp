// Numbers as the program writes them: the same bytes as printf's "%d" and "%.0f".
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <limits>
#include <string>

#include "output.h"

namespace {

std::string whole(double value) {
    Text text;
    appendWhole(text, value);
    return std::string(text.bytes, text.size);
}

std::string integer(std::int64_t value) {
    Text text;
    appendInteger(text, value);
    return std::string(text.bytes, text.size);
}

TEST(Numbers, AreWrittenAsPrintfWritesThem) {
    char expected[400];
    for (double value : {0.0, -0.0, 1.0, -1.0, 9.0, -10.0, 999.0, -999.0, 1000.0, -1000.0, 6634.0, 0.5, 1.5, 2.5,
                         -0.5, -2.5, 0.49, 999.5, -999.5, 2147483647.0, -2147483648.0, 4294967296.0, 1e15, -1e15,
                         9007199254740991.0, -9007199254740991.0, 9007199254740993.0, 8e18, -9.2e18, 1e20, 1e200,
                         std::numeric_limits<double>::infinity()}) {
        std::snprintf(expected, sizeof expected, "%.0f", value);
        EXPECT_EQ(whole(value), expected) << value;
    }
    for (std::int64_t value : {std::int64_t{0}, std::int64_t{-5}, std::int64_t{5}, std::int64_t{2147483647},
                               std::int64_t{-2147483648LL}, std::int64_t{5000000000LL},
                               std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
        std::snprintf(expected, sizeof expected, "%" PRId64, value);
        EXPECT_EQ(integer(value), expected) << value;
    }
}

TEST(Numbers, TooLongForATextAddNothing) {
    Text text;
    append(text, "d = ");
    appendWhole(text, 1e300);
    EXPECT_EQ(std::string(text.bytes, text.size), "d = ");
}

}  // namespace
