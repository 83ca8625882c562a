/*
 * Draws how the probabilities of n-cell blocks develop under the rule, one pixel row per iterate,
 * then prints and plots where they ended. The table p carries the state from step to step:
 * blockMap makes q from it, q is drawn, blockChange compares the two, and then q replaces p.
 * Settling, a key or the iterate limit ends the loop, so the closing text and points describe the
 * last bar drawn.
 */
#include "theory/block_bar_chart.h"

#include <algorithm>

#include "measure/key_stop.h"
#include "plots/plot.h"
#include "theory/block_map.h"
#include "theory/block_settling.h"

namespace kesh {

namespace {

// One bar: a colour-3 pixel, each block's length in the colour of its last cell, and a closing
// colour-3 pixel unless left out. Lengths are cut at the screen's width.
class BarRow {
public:
    BarRow(Screen& screen, int row) : screen_(screen), row_(row) { pixel(3); }
    void block(int index, double length) {
        const int pixels = std::min(pixelOffset(length), static_cast<int>(Screen::PIXEL_COLUMNS));
        for (int k = 0; k < pixels; ++k) pixel(index & 1);
    }
    void close() { pixel(3); }

private:
    void pixel(int colour) { screen_.plotPixel(row_, column_++, colour); }
    Screen& screen_;
    int row_;
    int column_ = 0;
};

// Index 3 is binary 11, so the point is P(11) across and P(1) up, both in percent. For n = 1 the
// pair table stays zero, which is why the callers ask for a point from n = 2 on.
void plotPoint(Session& s, const BlockTable& p, int n, int columnOffset, int colour) {
    const BlockMarginals m = blockMarginals(n, p);
    plotScaled(s.screen, BOTTOM_ROW, 100.0 * m.one[1], columnOffset, 100.0 * m.two[3], colour);
}

}  // namespace

void blockBarChart(Session& s, int16_t n, int16_t row0, int16_t scale, int16_t maxIterates) {
    // This test has to come first: equalBlocks writes 2^n entries unchecked, and n = 6 would put
    // 64 into a table of 32.
    if (n < 1 || n > MAX_BLOCK_LENGTH) return;
    const int blocks = blockCount(n);
    BlockTable p = equalBlocks(n);

    {
        BarRow bar(s.screen, row0);
        // With n = 3 and scale = 240, each of the 8 blocks gets a length of 30.
        for (int b = 0; b < blocks; ++b) bar.block(b, scale * (1.0 / blocks));
        if (n != 1) bar.close();
    }
    if (n == 2) plotPoint(s, p, n, LEFT_BOX_X0, 1);

    for (int k = 1; k <= maxIterates; ++k) {
        const BlockTable q = blockMap(s.state, n, p);
        BarRow bar(s.screen, row0 + k);
        for (int b = 0; b < blocks; ++b) bar.block(b, scale * q[b]);
        bar.close();
        // Must be taken before p = q; afterwards the change would be 0 and the chart would settle
        // at its first iterate.
        const double change = blockChange(n, p, q);
        p = q;
        if (n == 2) plotPoint(s, p, n, LEFT_BOX_X0, 2);
        if (blocksSettled(n, change, p)) break;
        if (keyStopsDisplay(s)) break;
    }

    const BlockMarginals m = blockMarginals(n, p);
    Screen& screen = s.screen;
    screen.setCursor(0, 10, 0);
    screen.printf("(%d-block) ", n);
    for (int a = 0; a < 2; ++a) screen.printf("%2d:%5.3f ", a, m.one[a]);
    if (n >= 2) {
        screen.setCursor(0, 11, 0);
        for (int ab = 0; ab < 4; ++ab) screen.printf("%1d%1d:%5.3f ", ab >> 1, ab & 1, m.two[ab]);
    }
    // For n = 2 the left box now holds the start in colour 1, the iterates in colour 2 and the end
    // in colour 3. The middle box gets end points alone, its colour telling n = 2 from longer
    // blocks.
    if (n == 2) {
        plotPoint(s, p, n, LEFT_BOX_X0, 3);
        plotPoint(s, p, n, MIDDLE_BOX_X0, 1);
    } else if (n >= 3) {
        plotPoint(s, p, n, MIDDLE_BOX_X0, 2);
    }
}

}  // namespace kesh
