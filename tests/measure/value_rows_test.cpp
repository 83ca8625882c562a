/*
 * Checks how numbers are laid out in text rows of 40 columns when they grow too wide. Named values
 * are squeezed step by step into a single row, while indexed values move on to further rows with
 * each item kept whole.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "plots/value_rows.h"
#include "tests/support/workbench_fixtures.h"

namespace kesh::test {
namespace {

TEST(ValueRows, NamedValuesStandAsFormattedWhenTheyFitAndStayWholeOtherwise) {
    const double nan = std::nan("");
    // With -113.894 the spaced form would take 41 characters, so the padding goes; at 1e300 two
    // significant digits make exactly 40.
    const struct {
        double a, b, c;
        const char* row;
    } cases[] = {
        {-2.812, 2.687, -0.041, "aa = -2.812, bb =  2.687, cc = -0.041"},
        {nan, 1.0, 0.0, "aa =    nan, bb =  1.000, cc =  0.000"},
        {-99.999, -99.999, 0.5, "aa = -99.999, bb = -99.999, cc =  0.500"},  // 40: fits
        {-113.894, 123.041, -32.682, "aa=-113.894, bb=123.041, cc=-32.682"},
        {-1.5e7, 2.25e8, 3.0, "aa=-1.5e+07, bb=2.25e+08, cc=3"},
        {-1.23456e300, -1.23456e300, -1.23456e300, "aa=-1.2e+300, bb=-1.2e+300, cc=-1.2e+300"},
    };
    for (const auto& c : cases) {
        const NamedValue values[] = {{"aa", c.a}, {"bb", c.b}, {"cc", c.c}};
        const std::string row = namedValuesRow(values);
        EXPECT_EQ(row, c.row);
        EXPECT_LE(row.size(), 40u);
    }
}

TEST(ValueRows, TenValuesFiveARowWhenTheyFitOtherwiseWholeItemsOnTheRowsBelow) {
    // Five items of 7 characters and their spaces take 39 columns. In the second case the fifth
    // item would bring the first row to 43, so it starts the next one.
    const struct {
        std::vector<double> values;
        std::vector<const char*> rows;  // text rows 9 on
    } cases[] = {
        {{1, 0, 0, 0, 0, 0.5, 0.25, 0.125, 0, 0},
         {"0:1.000 1:0.000 2:0.000 3:0.000 4:0.000", "5:0.500 6:0.250 7:0.125 8:0.000 9:0.000", ""}},
        {{0.877, -0.146, -0.214, -0.223, -0.170, -0.084, -0.030, -0.008, -0.001, -0.0001},
         {"0:0.877 1:-0.146 2:-0.214 3:-0.223", "4:-0.170 5:-0.084 6:-0.030 7:-0.008", "8:-0.001 9:-0.000"}},
        {{0, 0.006, 0.047, 0.148, 0.697, 3.039, 10.943, 25.523, 40.021, 44.867},
         {"0:0.000 1:0.006 2:0.047 3:0.148 4:0.697", "5:3.039 6:10.943 7:25.523 8:40.021", "9:44.867"}},
    };
    for (const auto& c : cases) {
        GraphicsHarness h;
        printIndexedValues(h.screen, 9, c.values);
        for (size_t r = 0; r < c.rows.size(); ++r) EXPECT_EQ(h.row(9 + static_cast<int>(r)), c.rows[r]) << r;
        // Three rows are the most these cases need, and the one after them must stay blank.
        EXPECT_EQ(h.row(12), "");
    }
}

}  // namespace
}  // namespace kesh::test
