/*
 * Lists, loads and draws the basins of the rule on a small ring, where each of the 2^length states
 * has one successor. showBasins puts the summary and the attractors, sorted by basin size, into
 * the shared MenuContext; loadAttractor and showBasinPicture read them from there, so b has to run
 * before either has anything to show. An attractor's number is its place in that order, counted
 * from 1, in the table and for B alike.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "debruijn/basin_layout.h"
#include "debruijn/basins.h"
#include "debruijn/menu_context.h"
#include "debruijn/word_ring.h"
#include "debruijn/pattern_load.h"

namespace kesh::debruijn {

namespace {

constexpr int DEFAULT_BASIN_RING = 16;
// Row 10: the column heads stand in row 9 and the attractors in rows 10 to 23, which makes 14,
// with row 24 left for the closing line.
constexpr int TABLE_ROW = WINDOW_TOP + 7;
constexpr int TABLE_ROWS = WINDOW_BOTTOM - TABLE_ROW;
// The picture: a circle of this radius round the centre, wider than high by the adapter's
// pixel shape so that it looks round; the text rows 0 and 24 stay free.
constexpr int PICTURE_CENTRE_ROW = 100;
constexpr int PICTURE_CENTRE_COLUMN = 160;
// For y between -1 and 1 the pixel rows run from 12 to 188, between text row 0 (pixels 0-7) and
// text row 24 (192-199).
constexpr double PICTURE_RADIUS = 88;
constexpr double PIXEL_ASPECT = 1.2;
constexpr int TREE_COLOUR = 1, CYCLE_COLOUR = 2, STATE_COLOUR = 3;
constexpr size_t POINTS_PER_POLL = 256;

using ull = unsigned long long;

// "degree:states" for each degree that occurs, on rows from `row` on, as far as `rows` hold.
void showInDegrees(MenuContext& menu, int row, int rows, const std::vector<InDegreeCount>& degrees) {
    // k lives outside the row loop, so a row goes on with the entry that did not fit the one
    // before.
    constexpr size_t WIDTH = Screen::TEXT_COLUMNS - 2;
    std::string text = " predecessors:states ";
    size_t k = 0;
    for (int r = 0; r < rows; ++r, text = "   ") {
        for (; k < degrees.size(); ++k) {
            char item[48];
            const size_t size = static_cast<size_t>(std::snprintf(item, sizeof item, " %llu:%llu",
                                                                  static_cast<ull>(degrees[k].degree),
                                                                  static_cast<ull>(degrees[k].states)));
            // The four columns held back are for the " ..." that the last row may still get.
            if (text.size() + size > WIDTH - 4) break;
            text += item;
        }
        if (r == rows - 1 && k < degrees.size()) text += " ...";
        menu.line(row + r, "%s", text.c_str());
        if (k == degrees.size()) return;
    }
}

// Needs menu.basins to be set. A stopped computation shows no figures; one that met too many
// attractors still shows the counts and the predecessor table, but no transient and no list.
void drawBasinTable(MenuContext& menu) {
    menu.clearWindow();
    const BasinSummary& b = *menu.basins;
    const int length = b.length;
    menu.line(WINDOW_TOP, " basins of the ring of %d cell%s: %llu states, each with one successor", length,
              length == 1 ? "" : "s", static_cast<ull>(uint64_t{1} << length));
    if (b.outcome == Outcome::stopped) {
        menu.reportUnfinished(WINDOW_TOP + 2, b.outcome, "");
        return;
    }
    menu.line(WINDOW_TOP + 1, " attractors: %llu   states on cycles: %llu   without predecessor: %llu",
              static_cast<ull>(b.attractorCount), static_cast<ull>(b.cycleStates), static_cast<ull>(b.gardens));
    showInDegrees(menu, WINDOW_TOP + 3, 2, b.inDegrees);
    if (b.outcome != Outcome::complete) {
        char bound[80];
        std::snprintf(bound, sizeof bound, "more than %zu attractors to list", BASIN_ATTRACTOR_LIMIT);
        menu.reportUnfinished(WINDOW_TOP + 2, b.outcome, bound);
        return;
    }
    menu.line(WINDOW_TOP + 2, " longest transient: %u generation%s", b.longestTransient,
              b.longestTransient == 1 ? "" : "s");
    menu.line(TABLE_ROW - 1, "    #  attractor state (cell 0 first)   period        basin   gardens transient");
    // Attractors past the fourteenth are not shown but keep their numbers: B checks against the
    // whole of basinOrder.
    const size_t shown = std::min<size_t>(menu.basinOrder.size(), TABLE_ROWS);
    for (size_t k = 0; k < shown; ++k) {
        const Attractor& a = menu.basinOrder[k];
        menu.line(TABLE_ROW + static_cast<int>(k), " %4zu  %-28s %7u %12llu %9llu %9u", k + 1,
                  cellString(ringCells(a.state, length)).c_str(), a.period, static_cast<ull>(a.basin),
                  static_cast<ull>(a.gardens), a.transient);
    }
    menu.line(WINDOW_BOTTOM, " %zu of %llu shown, largest basin first; Bnn loads one, t draws them", shown,
              static_cast<ull>(b.attractorCount));
}

// Bresenham's line in integers, both ends included; equal ends give one pixel. From (0,0) to row
// 1, column 3 it plots (0,0), (0,1), (1,2), (1,3).
void drawLine(Screen& screen, int r0, int c0, int r1, int c1, int colour) {
    const int dr = std::abs(r1 - r0), dc = std::abs(c1 - c0);
    const int sr = r0 < r1 ? 1 : -1, sc = c0 < c1 ? 1 : -1;
    int error = dc - dr;
    for (;;) {
        screen.plotPixel(r0, c0, colour);
        if (r0 == r1 && c0 == c1) return;
        // Taken once before both tests: the second must judge the old error, and when both hold
        // the step is diagonal.
        const int e2 = 2 * error;
        if (e2 > -dr) error -= dr, c0 += sc;
        if (e2 < dc) error += dc, r0 += sr;
    }
}

// Draws basin `k` of the order; returns the key that stopped the drawing, or -1.
int drawBasin(MenuContext& menu, size_t k) {
    Screen& screen = menu.session.screen;
    const BasinSummary& b = *menu.basins;
    const Attractor& a = menu.basinOrder[k];
    screen.setVideoMode(4);
    menu.line(0, " basin %zu of %llu  period %u", k + 1, static_cast<ull>(b.attractorCount), a.period);
    menu.line(Screen::ROWS - 1, " %llu states, height %u  <cr> back", static_cast<ull>(a.basin), a.transient);
    const BasinLayout layout = layoutBasin(menu.rule, b.length, a.state);
    auto row = [](const BasinPoint& p) { return PICTURE_CENTRE_ROW + static_cast<int>(std::lround(p.y * PICTURE_RADIUS)); };
    auto column = [](const BasinPoint& p) {
        return PICTURE_CENTRE_COLUMN + static_cast<int>(std::lround(p.x * PICTURE_RADIUS * PIXEL_ASPECT));
    };
    // The trees from the outside in, then the cycle over them, then the states.
    for (size_t i = layout.points.size(); i-- > 0;) {
        // successor is an index into layout.points, so each point draws one line, to the state
        // that follows it.
        const BasinPoint& p = layout.points[i];
        const BasinPoint& to = layout.points[p.successor];
        drawLine(screen, row(p), column(p), row(to), column(to), p.onCycle ? CYCLE_COLOUR : TREE_COLOUR);
        // Asked at every 256th point and at point 0. The key is consumed here and handed on, so
        // the key that stops a drawing also chooses what comes next.
        if (i % POINTS_PER_POLL == 0 && menu.session.keyboard.keyReady()) return menu.session.keyboard.readKey();
    }
    // Plotted last, as the lines run through the same pixels and would cover the states.
    for (const BasinPoint& p : layout.points) screen.plotPixel(row(p), column(p), STATE_COLOUR);
    return -1;
}

}  // namespace

// Length 0, which is also what b without a number gives, means the ring listed last, or 16 cells
// the first time. The headline is drawn before the computation so that it stands there meanwhile.
void showBasins(MenuContext& menu, int length) {
    if (length == 0) length = menu.basins ? menu.basins->length : DEFAULT_BASIN_RING;
    if (length > MAX_BASIN_RING) menu.noteCut(MAX_BASIN_RING);
    length = std::min(length, MAX_BASIN_RING);
    menu.clearWindow();
    menu.line(WINDOW_TOP, " basins of the ring of %d cell%s", length, length == 1 ? "" : "s");
    KeyStopProgress progress(menu);
    menu.basins = basinsOf(menu.rule, length, progress);
    // Has to be renewed together with menu.basins: loadAttractor expands a state of this order
    // with the length kept there.
    menu.basinOrder = byBasinSize(menu.basins->attractors);
    drawBasinTable(menu);
}

// Loads one state of the attractor's cycle, repeated over the main ring. The range check comes
// first because the number is typed and the order may be empty.
void loadAttractor(MenuContext& menu, int number) {
    menu.clearWindow();
    if (!menu.basins || number < 1 || static_cast<size_t>(number) > menu.basinOrder.size()) {
        menu.line(WINDOW_TOP, " no attractor %d: b lists them", number);
        return;
    }
    const Attractor& a = menu.basinOrder[static_cast<size_t>(number) - 1];
    const Cells pattern = ringCells(a.state, menu.basins->length);
    loadPeriodic(menu.session.state, pattern);
    menu.line(WINDOW_TOP, " attractor %d of the ring of %d: period %u, basin of %llu states", number,
              menu.basins->length, a.period, static_cast<ull>(a.basin));
    menu.line(WINDOW_TOP + 1, " %s, repeated over the ring", cellString(pattern).c_str());
    showWindowCells(menu, WINDOW_TOP + 3);
    menu.line(WINDOW_TOP + 12, " <cr> returns to the main menu, where g shows its cycle");
}

// Accepts a complete listing only. Among finitely many states with one successor each there is a
// cycle, so the order has an entry and the modulus below is not zero.
void showBasinPicture(MenuContext& menu) {
    if (!menu.basins || menu.basins->outcome != Outcome::complete || menu.basins->length > MAX_PICTURE_RING) {
        menu.clearWindow();
        menu.line(WINDOW_TOP, " t draws the basins that b listed last, for rings of up to %d cells", MAX_PICTURE_RING);
        return;
    }
    // Largest first; any key stops a drawing, carriage return goes back, any other the next.
    for (size_t k = 0;; k = (k + 1) % menu.basinOrder.size()) {
        int key = drawBasin(menu, k);
        // Waits only after a finished drawing; a key that broke one off is already in hand.
        if (key < 0) key = menu.session.keyboard.readKey();
        if (key == keys::ENTER) break;
    }
    // The pictures left the screen in graphics mode, so the frame is set up again before the
    // table, which is redrawn from the kept summary without computing anything.
    menu.drawFrame();
    drawBasinTable(menu);
}

}  // namespace kesh::debruijn
