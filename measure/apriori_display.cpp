/*
 * Prints figures about the rule in a cleared text window and plots in the graphics boxes. The
 * estimates start from integer counts over the rule's outputs, turn them into fractions, and use
 * the two output fractions again for the marker and the entropy. The entropy curve depends on its
 * arguments alone, not on the rule, and the coefficient list prints values already held in the
 * state.
 */
#include "measure/apriori_display.h"

#include <array>
#include <numbers>

#include "measure/apriori.h"
#include "measure/entropy.h"
#include "plots/value_rows.h"
#include "plots/windows.h"

namespace kesh {

void showAprioriEstimates(Session& s, int16_t colour) {
    Screen& screen = s.screen;
    clearWorkbenchWindow(s, 'm');
    screen.setCursor(0, 3, 0);
    const AprioriCounts c = aprioriCounts(s.state.ruleText);
    auto fraction = [](int count) { return count * (1.0 / RULE_SIZE); };
    screen.printf("%2d    - %5.2f\n", 0, fraction(c.count[0]));
    screen.printf("%2d    - %5.2f\n", 1, fraction(c.count[1]));
    screen.printf("\n");
    // A rule that copies the cell k places to the right moves patterns k places to the left:
    // each line's left value is the agreement with the cell on the right (bit 4 − k).
    screen.printf("4left  - %5.2f      4right  - %5.2f\n", fraction(c.agree[0]), fraction(c.agree[8]));
    screen.printf("3left  - %5.2f      3right  - %5.2f\n", fraction(c.agree[1]), fraction(c.agree[7]));
    screen.printf("2left  - %5.2f      2right  - %5.2f\n", fraction(c.agree[2]), fraction(c.agree[6]));
    screen.printf("1left  - %5.2f      1right  - %5.2f\n", fraction(c.agree[3]), fraction(c.agree[5]));
    screen.printf("still  - %5.2f\n", fraction(c.agree[4]));

    const double p0 = fraction(c.count[0]);
    const double p1 = fraction(c.count[1]);
    // Truncated to a whole pixel: 128 ones of 512 give p1 = 0.25, offset 25, and so column 244 and
    // row 174.
    const int offset = static_cast<int>(100.0 * p1);  // 0 ... 100
    const int column = 219 + offset;
    const int row = 199 - offset;
    // The centre stays within columns 219 to 319 and rows 99 to 199, but an arm can leave the
    // screen: at offset 0 the lower one would fall on row 201, at offset 100 the right one on
    // column 321.
    if (row >= 2) screen.plotPixel(row - 2, column, colour);
    if (column >= 2) screen.plotPixel(row, column - 2, colour);
    screen.plotPixel(row, column, 1);
    if (column + 2 <= 319) screen.plotPixel(row, column + 2, colour);
    if (row + 2 <= 199) screen.plotPixel(row + 2, column, colour);

    const double outputs[] = {p0, p1};
    screen.setCursor(0, 3, 20);
    screen.printf("lambda:   %5.3f", 1.0 - p0);
    screen.setCursor(0, 4, 20);
    screen.printf("entropy:  %5.3f", entropyBits(outputs));
}

void plotEntropyCurve(Session& s, int16_t x0, int16_t y0, int16_t points) {
    if (points <= 0) return;
    const double scale = 100.0 / std::numbers::ln2;
    const double step = 1.0 / points;
    for (int i = 0; i < points; ++i) {
        // p starts at 0 and stops one step short of 1; with 100 points the last value is 0.99.
        const double p = i * step;
        const double q = 1.0 - p;
        const double h = pLogP(p) + pLogP(q);  // −ln 2 ... 0
        // Dividing by ln 2 within `scale` turns natural logarithms into bits: at p = 0.5, h is -ln
        // 2 and the curve reaches its widest point, 100 pixels from x0.
        s.screen.plotPixel(199 - y0 - i, x0 + static_cast<int>(-h * scale), 1);
    }
}

void showBernsteinCoeffs(Session& s) {
    clearWorkbenchWindow(s, 'm');
    std::array<double, 10> shown;
    for (int k = 0; k < 10; ++k) shown[k] = s.state.bernsteinCoef[k] / 512;
    printIndexedValues(s.screen, 9, shown);
}

}  // namespace kesh
