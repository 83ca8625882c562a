/*
 * Checks the text and pixels that the a-priori displays put on a graphics screen. The tests take a
 * harness, some with rule entries or coefficients set, call one display function and read back
 * rows and single pixels. Each rule gets a fresh harness, because the marker of an earlier rule
 * could otherwise pass for the new one.
 */
#include <gtest/gtest.h>

#include "measure/apriori_display.h"
#include "tests/measure/fixtures.h"

namespace kesh::test {
namespace {

TEST(AprioriDisplay, TheAllZeroRule) {
    GraphicsHarness h;
    showAprioriEstimates(h.session, 3);
    EXPECT_EQ(h.row(3), " 0    -  1.00       lambda:   0.000");
    EXPECT_EQ(h.row(4), " 1    -  0.00       entropy:  0.000");
    EXPECT_EQ(h.row(5), "");
    // A constant output of 0 equals any one neighbour cell in half of the entries, hence 0.50 in
    // every direction.
    EXPECT_EQ(h.row(6), "4left  -  0.50      4right  -  0.50");
    EXPECT_EQ(h.row(9), "1left  -  0.50      1right  -  0.50");
    EXPECT_EQ(h.row(10), "still  -  0.50");
    // The marker at (0, 0) of the right box: three arms, the lower one would be off the screen.
    EXPECT_EQ(h.screen.pixel(199, 219), 1);
    EXPECT_EQ(h.screen.pixel(197, 219), 3);
    EXPECT_EQ(h.screen.pixel(199, 217), 3);
    EXPECT_EQ(h.screen.pixel(199, 221), 3);
    EXPECT_EQ(h.pixelsOfColour(3, 96, 0, 199, 319), 3);
}

TEST(AprioriDisplay, RulesThatCopyOneCell) {
    struct Case {
        int (*entry)(int);
        int row;
        const char* text;
    };
    const Case cases[] = {
        {identityRule, 10, "still  -  1.00"},
        {[](int k) { return k & 1; }, 6, "4left  -  1.00      4right  -  0.50"},         // copies x+4
        {[](int k) { return (k >> 8) & 1; }, 6, "4left  -  0.50      4right  -  1.00"},  // copies x−4
        {shiftRightRule, 9, "1left  -  0.50      1right  -  1.00"},
    };
    for (const Case& c : cases) {
        GraphicsHarness h;
        setRule(h.state(), c.entry);
        showAprioriEstimates(h.session, 3);
        // The copied cell agrees with the output in all entries and a different cell in half of
        // them, so a second direction in the same row shows 0.50.
        EXPECT_EQ(h.row(c.row), c.text);
        EXPECT_EQ(h.row(3), " 0    -  0.50       lambda:   0.500");
        EXPECT_EQ(h.row(4), " 1    -  0.50       entropy:  1.000");
        // Half the entries 1: the marker's centre in the middle of the box, all four arms.
        EXPECT_EQ(h.screen.pixel(149, 269), 1);
        for (auto [r, col] : {std::pair{147, 269}, {151, 269}, {149, 267}, {149, 271}}) EXPECT_EQ(h.screen.pixel(r, col), 3);
    }
}

TEST(EntropyCurve, SpansTheRightBox) {
    GraphicsHarness h;
    plotEntropyCurve(h.session, 219, 0, 100);
    EXPECT_EQ(h.pixelsOfColour(1), 100);  // one point on each of rows 100 ... 199
    EXPECT_EQ(h.screen.pixel(199, 219), 1);  // p = 0
    EXPECT_EQ(h.screen.pixel(149, 319), 1);  // p = 0.5: one bit
    // The entropy at 0.99 is about 0.081 bits, which puts the point 8 columns right of 219.
    EXPECT_EQ(h.screen.pixel(100, 227), 1);  // p = 0.99
}

TEST(BernsteinCoeffs, TenValuesOverTwoRows) {
    GraphicsHarness h;
    showBernsteinCoeffs(h.session);
    EXPECT_EQ(h.row(9), "0:0.000 1:0.000 2:0.000 3:0.000 4:0.000");
    EXPECT_EQ(h.row(10), "5:0.000 6:0.000 7:0.000 8:0.000 9:0.000");
    // Coefficients are shown divided by 512: 256 prints as 0.500 and 512 as 1.000.
    h.state().bernsteinCoef[3] = 256;
    h.state().bernsteinCoef[9] = 512;
    showBernsteinCoeffs(h.session);
    EXPECT_EQ(h.row(9), "0:0.000 1:0.000 2:0.000 3:0.500 4:0.000");
    EXPECT_EQ(h.row(10), "5:0.000 6:0.000 7:0.000 8:0.000 9:1.000");
}

}  // namespace
}  // namespace kesh::test
