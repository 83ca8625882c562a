/*
 * Turns three typed points, or coefficients handed in directly, into printed fixed points and a
 * curve in the right box. The typed route fits the quadratic first and then joins the common
 * display route, which classifies it before touching the session's fixed points.
 */
#include "measure/quadratic_map.h"

#include "measure/quadratic.h"
#include "plots/plot.h"
#include "plots/value_rows.h"
#include "plots/windows.h"

namespace kesh {

void fitQuadraticMap(Session& s) {
    std::array<double, 3> x{}, y{};
    for (double& v : x) v = readMils(s);
    for (double& v : y) v = readMils(s);
    clearWorkbenchWindow(s, 'm');
    s.screen.setCursor(0, 4, 0);
    s.screen.printf("%6.3f, %6.3f, %6.3f", x[0], x[1], x[2]);
    s.screen.setCursor(0, 5, 0);
    s.screen.printf("%6.3f, %6.3f, %6.3f", y[0], y[1], y[2]);
    const std::optional<Quadratic> q = lagrangeQuadratic(x, y);
    if (!q) {
        s.screen.setCursor(0, 10, 0);
        s.screen.printf("no quadratic: two equal abscissae");
        return;
    }
    showQuadraticFixedPoints(s, q->aa, q->bb, q->cc);
}

bool showQuadraticFixedPoints(Session& s, double aa, double bb, double cc) {
    using Kind = QuadraticFixedPoints::Kind;
    Screen& screen = s.screen;
    const Quadratic q{aa, bb, cc};
    // The coefficients are printed before the classification, so they stay visible when there are
    // no fixed points to show.
    screen.setCursor(0, 10, 0);
    const NamedValue coefficients[] = {{"aa", aa}, {"bb", bb}, {"cc", cc}};
    screen.printf("%s", namedValuesRow(coefficients).c_str());
    const QuadraticFixedPoints f = quadraticFixedPoints(q);
    screen.setCursor(0, 11, 0);
    switch (f.kind) {
        case Kind::Linear: screen.printf("lp, hp: none, aa = 0 (a straight line)"); return false;
        case Kind::Complex: screen.printf("lp, hp: none, no real fixed points"); return false;
        case Kind::NotFinite: screen.printf("lp, hp: undefined"); return false;
        case Kind::Found: break;
    }
    ProgramState& state = s.state;
    state.lowFixedPoint = f.low;
    state.highFixedPoint = f.high;
    screen.printf("lp = %6.3f, hp = %6.3f", f.low, f.high);
    screen.setCursor(0, 9, 0);
    // The fixed points add up to (1 − bb)/aa, which makes the slope at the upper one 2 − slopeLow.
    // For −4x² + 4x the row holds 4, −2 and −8.
    const NamedValue slopes[] = {{"mu", f.slopeLow}, {"sl", 2.0 - f.slopeLow}, {"2d", -2.0 * f.slopeLow}};
    screen.printf("%s", namedValuesRow(slopes).c_str());
    state.lowPreimage = f.preimage;

    // 101 serves as both the number of steps and the pixel scale.
    const double step = (state.lowPreimage - state.lowFixedPoint) / 101.0;
    double x = state.lowFixedPoint;
    // The last x is one step short of lowPreimage: from 0 to 1 it ends at 100/101. The step is
    // negative when lowPreimage lies below lowFixedPoint, and the curve then runs downwards.
    for (int i = 0; i <= 100; ++i) {
        plotScaled(screen, BOTTOM_ROW, 101.0 * x, RIGHT_BOX_X0, 101.0 * q(x), 1);
        x += step;
    }
    return true;
}

}  // namespace kesh
