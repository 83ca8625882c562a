/*
 * Exercises the plotting primitives by drawing on a blank graphics screen and comparing the
 * resulting pixels with exact sets. Boxes are given by a left column, a height above the bottom
 * pixel row 199 and a size, so a point at offset i lies on row 199 - y0 - i. Later tests cover the
 * conversion from real values to pixel offsets, where infinities, NaN and huge numbers must end up
 * off the screen. A test that draws several times sets the video mode again in between, to start
 * from an empty screen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "plots/plot.h"

namespace kesh {
namespace {

using Pixel = std::pair<int, int>;

// The constructor runs anew for each test, so no drawing carries over from one test to the next.
// Collecting pixels in a set makes comparisons independent of drawing order and of points painted
// twice.
struct Plot : ::testing::Test {
    Plot() { screen.setVideoMode(4); }
    // Every pixel of colour `colour`, as (row, column).
    std::set<Pixel> pixelsOf(int colour) const {
        std::set<Pixel> out;
        for (int r = 0; r < Screen::PIXEL_ROWS; ++r)
            for (int c = 0; c < Screen::PIXEL_COLUMNS; ++c)
                if (screen.pixel(r, c) == colour) out.insert({r, c});
        return out;
    }
    int nonZeroPixels() const {
        int n = 0;
        for (int r = 0; r < Screen::PIXEL_ROWS; ++r)
            for (int c = 0; c < Screen::PIXEL_COLUMNS; ++c) n += screen.pixel(r, c) != 0;
        return n;
    }
    Screen screen;
};

// The box is first filled with colour 1, so three results can be told apart: dots in 3, wiped
// outline pixels in 0 and untouched interior still in 1.
TEST_F(Plot, FrameHasElevenDotsASideAndWipesOnlyItsOutline) {
    for (int16_t x0 : {LEFT_BOX_X0, MIDDLE_BOX_X0, RIGHT_BOX_X0}) {
        screen.setVideoMode(4);
        // An earlier drawing over the whole box, outline and interior.
        for (int r = 99; r <= 199; ++r)
            for (int c = x0; c <= x0 + 100; ++c) screen.plotPixel(r, c, 1);
        drawPlotFrame(screen, x0, 0, 100, 3);

        std::set<Pixel> dots;
        for (int i = 0; i <= 100; i += 10) {
            dots.insert({199 - i, x0});
            dots.insert({199 - i, x0 + 100});
            dots.insert({99, x0 + i});
            dots.insert({199, x0 + i});
        }
        EXPECT_EQ(dots.size(), 40u);  // 4 sides of 11, corners shared
        EXPECT_EQ(pixelsOf(3), dots) << x0;
        // Walks all four sides at every offset, not just the multiples of ten, to find outline
        // pixels between the dots that were not wiped.
        for (int i = 0; i <= 100; ++i) {
            for (const Pixel& p : {Pixel{199 - i, x0}, Pixel{199 - i, x0 + 100}, Pixel{99, x0 + i}, Pixel{199, x0 + i}}) {
                if (!dots.count(p)) {
                    EXPECT_EQ(screen.pixel(p.first, p.second), 0) << x0 << " " << i;
                }
            }
        }
        // The interior keeps the earlier drawing.
        EXPECT_EQ(pixelsOf(1).size(), 99u * 99u) << x0;
    }
}

TEST_F(Plot, FrameAboveTheBottomAndOfOtherSizes) {
    // The base row is 199 - 20 = 179, the top row 179 - 25 = 154 and the right column 10 + 25 =
    // 35. Twelve dots make eleven pixels because (179, 10) is shared by the left and bottom sides.
    drawPlotFrame(screen, 10, 20, 25, 2);
    // Offsets 0, 10, 20 on each side of 25: 4 * 3 dots, none at the corner 25.
    const std::set<Pixel> expected = {
        {179, 10}, {169, 10}, {159, 10}, {179, 35}, {169, 35}, {159, 35},
        {154, 10}, {154, 20}, {154, 30}, {179, 20}, {179, 30},
    };
    EXPECT_EQ(pixelsOf(2), expected);
}

TEST_F(Plot, DiagonalAndSquareCurvePoints) {
    drawDiagonal(screen, RIGHT_BOX_X0, 0, 100, 2);
    std::set<Pixel> diagonal;
    for (int i = 0; i <= 100; i += 2) diagonal.insert({199 - i, 219 + i});
    EXPECT_EQ(pixelsOf(2), diagonal);
    EXPECT_EQ(diagonal.size(), 51u);

    screen.setVideoMode(4);
    drawSquareCurve(screen, MIDDLE_BOX_X0, 0, 100, 1);
    const auto points = pixelsOf(1);
    EXPECT_EQ(points.size(), 51u);
    // The column offset is i * i / 100 in integer division at i = 2k. At k = 5, i = 10 gives 1; at
    // k = 15, i = 30 gives 9.
    const int firstH[] = {0, 0, 0, 0, 0, 1, 1, 1, 2, 3, 4, 4, 5, 6, 7, 9};
    for (int k = 0; k < 16; ++k) EXPECT_EQ(screen.pixel(199 - 2 * k, 109 + firstH[k]), 1) << k;
    EXPECT_EQ(screen.pixel(99, 209), 1);
    for (int i = 0; i <= 100; i += 2) EXPECT_TRUE(points.count({199 - i, 109 + i * i / 100})) << i;
}

TEST_F(Plot, SquareCurveOfNoSizeDrawsNothing) {
    drawSquareCurve(screen, 0, 0, 0, 1);
    drawSquareCurve(screen, 0, 0, -5, 1);
    EXPECT_EQ(nonZeroPixels(), 0);
}

TEST_F(Plot, BernsteinMarkerRows) {
    // Index k lies 100 * k / 9 rows above row 199, truncated: 4 gives 44 and row 155, 9 gives 100
    // and row 99.
    const int rows[] = {199, 188, 177, 166, 155, 144, 133, 122, 111, 99};
    for (int16_t index = 0; index <= 9; ++index) {
        screen.setVideoMode(4);
        markBernsteinIndex(screen, index, 2);
        EXPECT_EQ(pixelsOf(2), (std::set<Pixel>{{rows[index], 318}})) << index;
    }
    screen.setVideoMode(4);
    markBernsteinIndex(screen, 17, 2);
    EXPECT_EQ(pixelsOf(2), (std::set<Pixel>{{199 - 188, 318}}));
    // Indices whose row falls off the screen draw nothing anywhere.
    screen.setVideoMode(4);
    // 18 gives offset 200 and row -1, just above the screen. The extremes test the width of the
    // arithmetic: -32768 * 100 reduced to sixteen bits is 0, which would put a false marker on row
    // 199.
    for (int16_t index : {int16_t{18}, int16_t{-1}, int16_t{-32768}, int16_t{32767}}) markBernsteinIndex(screen, index, 2);
    EXPECT_EQ(nonZeroPixels(), 0);
}

// Converting a double outside int's range, or NaN, to int is undefined in C++, so such values must
// be replaced by a sentinel before the cast. The sentinel keeps the sign, and NaN takes the
// positive one.
TEST(PixelOffset, TruncatesTowardZeroAndNeverCastsWhatCannotBeAPosition) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, int> cases[] = {
        {0.0, 0}, {0.999, 0}, {-0.999, 0}, {100.7, 100}, {-3.5, -3}, {1e6, 1000000},
        {1e300, OFF_SCREEN}, {-1e300, -OFF_SCREEN}, {inf, OFF_SCREEN}, {-inf, -OFF_SCREEN},
        {std::nan(""), OFF_SCREEN}, {4294967296.0, OFF_SCREEN},
    };
    for (const auto& [value, offset] : cases) EXPECT_EQ(pixelOffset(value), offset) << value;
}

TEST_F(Plot, ScaledPointsOffTheScreenAreNotDrawn) {
    const double inf = std::numeric_limits<double>::infinity();
    // The offsets 50 and 99.9 truncate to 50 and 99, giving row 149 and column 318.
    plotScaled(screen, 199, 100.0 * 0.5, 219, 100.0 * 0.999, 3);
    EXPECT_EQ(pixelsOf(3), (std::set<Pixel>{{149, 318}}));
    // Each bad value is tried once as the row and once as the column, with a valid partner, so one
    // bad coordinate must be enough to suppress the point. 250 and -400 are ordinary numbers that
    // simply land outside: rows -51 and 599.
    for (double bad : {std::nan(""), inf, -inf, 1e300, -1e300, 250.0, -400.0}) {
        plotScaled(screen, 199, bad, 219, 10.0, 1);
        plotScaled(screen, 199, 10.0, 219, bad, 1);
    }
    EXPECT_EQ(nonZeroPixels(), 1);
}

}  // namespace
}  // namespace kesh
