/*
 * Counts the configurations that one generation takes to the 320 cells in view, or loads one of
 * them, with those cells read as a closed ring. Both commands copy the line out of the session,
 * print the same heading, run their search under a KeyStopProgress and test the outcome before the
 * answer, since an unfinished search does not tell whether an ancestor exists. Only loading
 * changes the session's cells.
 */
#include <algorithm>

#include "debruijn/ancestors.h"
#include "debruijn/menu_context.h"
#include "debruijn/pattern_load.h"

namespace kesh::debruijn {

namespace {

constexpr int LINE_CELLS = 320;

// A copy, independent of the session's cells when an ancestor is loaded over them; the session
// must hold at least 320 cells.
Cells visibleLine(const MenuContext& menu) {
    const auto& cells = menu.session.state.cells;
    return Cells(cells.begin(), cells.begin() + LINE_CELLS);
}

void ancestorHeader(MenuContext& menu, const Cells& line) {
    menu.line(WINDOW_TOP, " ancestors of the line: cells 0 ... %d read as a ring of %d", LINE_CELLS - 1, LINE_CELLS);
    if (std::any_of(line.begin(), line.end(), [](uint8_t c) { return c > 1; }))
        menu.line(WINDOW_TOP + 1, " (a cell of unknown state 2 may be either 0 or 1)");
}

}  // namespace

void showAncestorCount(MenuContext& menu) {
    menu.clearWindow();
    const Cells line = visibleLine(menu);
    ancestorHeader(menu, line);
    KeyStopProgress progress(menu);
    const AncestorCount result = countAncestors(menu.rule, line, progress);
    const int row = WINDOW_TOP + 3;
    if (result.outcome != Outcome::complete) {
        menu.reportUnfinished(row, result.outcome, "");
        return;
    }
    if (result.count.isZero()) {
        menu.line(row, " none: the line is a garden of Eden on this ring");
        return;
    }
    const std::string digits = result.count.decimal();
    menu.line(row - 1, " %s of %d cells that one generation takes to the line:", digits == "1" ? "1 ancestor, the ring" : "ancestors, rings", LINE_CELLS);
    // Up to 97 digits: the teletype wraps them onto the next row.
    menu.line(row, " %s", digits.c_str());
    menu.line(row + 3, " A loads one of them into the ring");
}

void loadAncestor(MenuContext& menu) {
    menu.clearWindow();
    const Cells line = visibleLine(menu);
    ancestorHeader(menu, line);
    KeyStopProgress progress(menu);
    const AncestorSearch result = findAncestor(menu.rule, line, progress);
    const int row = WINDOW_TOP + 3;
    if (result.outcome != Outcome::complete) {
        menu.reportUnfinished(row, result.outcome, "");
        return;
    }
    if (!result.ancestor) {
        menu.line(row, " none: the line is a garden of Eden on this ring");
        return;
    }
    // The load has to come before showWindowCells, which reads the session's cells and not the
    // search result.
    loadPeriodic(menu.session.state, *result.ancestor);
    menu.line(row, " an ancestor, loaded and repeated over the ring; one generation gives the line:");
    showWindowCells(menu, row + 2);
    menu.line(row + 11, " <cr> returns to the main menu, where . or g steps it on");
}

}  // namespace kesh::debruijn
