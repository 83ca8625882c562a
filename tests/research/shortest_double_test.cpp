/*
 * Compares shortestDoubleByPrintf with std::to_chars, text for text, on hand-picked edge values
 * and seeded random ones, then checks infinity and NaN against fixed words.
 */
#include "research/shortest_double.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>

namespace kesh::research {
namespace {

// to_chars writes no terminating zero, so the string must end at the returned ptr; the longest
// shortest form, such as -2.2250738585072014e-308, takes 24 chars of the 32.
std::string byToChars(double v) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

// The web build's way gives the text of the native one, on the values a survey writes and far
// beyond them.
TEST(ShortestDouble, ByPrintfIsToChars) {
    // 9007199254740993.0 is 2^53 + 1, which no double holds: it is stored as 9007199254740992.
    std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 0.5, 0.1, 0.2, 1.0 / 3, 2.0 / 3, 0.001, 1e-7, 123456.0, 1e15, 1e16,
                                  1e20, 1e21, 1e22, 1e23, 5e-324, std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::min(), 9007199254740993.0, 0.30000000000000004,
                                  123456789012345680000.0, 1.5e-5, 0.0001, 100.0, 1e100, 6.1e-16};
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(0, 1), power(-30, 30);
    for (int k = 0; k < 20000; ++k) values.push_back(unit(random));
    // The floor gives whole exponents from -30 to 29.
    for (int k = 0; k < 20000; ++k) values.push_back(unit(random) * std::pow(10.0, std::floor(power(random))));
    // At most three decimals: 0.1234567 becomes 123457 / 1e3 = 123.457.
    for (int k = 0; k < 2000; ++k) values.push_back(std::round(unit(random) * 1e6) / 1e3);
    for (const double v : values) ASSERT_EQ(shortestDoubleByPrintf(v), byToChars(v)) << v;
    EXPECT_EQ(shortestDoubleByPrintf(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(shortestDoubleByPrintf(std::nan("")), "nan");
}

}  // namespace
}  // namespace kesh::research
