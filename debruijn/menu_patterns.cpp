#include <cstdio>

#include "debruijn/cycle_list.h"
#include "debruijn/menu_context.h"
#include "debruijn/pattern_load.h"
#include "debruijn/ring_counts.h"
#include "debruijn/subdiagram.h"

namespace kesh::debruijn {

namespace {

constexpr int COUNT_ROWS = 11;
constexpr int COUNT_COLUMN_WIDTH = 26;
constexpr int LIST_ROWS = 20;
constexpr int LIST_COLUMN_WIDTH = 40;

void patternHeader(MenuContext& menu, const char* what) {
    menu.line(WINDOW_TOP, " period %d, shift %d (%s): %s", menu.period, menu.shift,
              menu.shift == 0 ? "standing still"
              : menu.shift > 0 ? "moving left"
                               : "moving right",
              what);
}

// The cycles for the present period and shift; listed again when these changed or the last
// listing was stopped.
const CycleList& currentCycles(MenuContext& menu) {
    if (menu.cycles && menu.cycles->outcome != Outcome::stopped && menu.listedPeriod == menu.period &&
        menu.listedShift == menu.shift)
        return *menu.cycles;
    KeyStopProgress progress(menu);
    const CycleCore& core = menu.core(progress);
    if (core.outcome == Outcome::stopped)
        menu.cycles = CycleList{Outcome::stopped, {}};
    else
        menu.cycles = shortestCycles(menu.diagram(), core, LISTED_CYCLES, LISTED_LENGTH, progress);
    menu.listedPeriod = menu.period;
    menu.listedShift = menu.shift;
    return *menu.cycles;
}

}  // namespace

void showRingCounts(MenuContext& menu) {
    menu.clearWindow();
    patternHeader(menu, "configurations of rings");
    KeyStopProgress progress(menu);
    const CycleCore& core = menu.core(progress);
    if (core.outcome == Outcome::stopped) {
        menu.reportUnfinished(WINDOW_TOP + 2, core.outcome, "");
        return;
    }
    RingCounts counts;
    if (core.outcome == Outcome::complete) counts = countRings(menu.diagram(), core, COUNTED_LENGTH, progress);
    // Too many walks: the shorter rings one by one instead.
    const bool walked = core.outcome == Outcome::complete && counts.outcome == Outcome::complete;
    if (!walked && counts.outcome != Outcome::stopped)
        counts = countRingsDirectly(menu.rule, menu.period, menu.shift, DIRECT_RING_LENGTH, progress);
    if (counts.outcome == Outcome::stopped) {
        menu.reportUnfinished(WINDOW_TOP + 2, counts.outcome, "");
        return;
    }
    const int longest = static_cast<int>(counts.rings.size()) - 1;
    const std::vector<uint64_t> cycles = primitiveCycles(counts.rings);
    for (int column = 0; column < 3; ++column) {
        menu.session.screen.setCursor(0, WINDOW_TOP + 1, column * COUNT_COLUMN_WIDTH);
        menu.session.screen.printf("  L       rings     cycles");
    }
    for (int length = 1; length <= longest; ++length) {
        const int k = length - 1;
        menu.session.screen.setCursor(0, WINDOW_TOP + 2 + k % COUNT_ROWS, k / COUNT_ROWS * COUNT_COLUMN_WIDTH);
        menu.session.screen.printf("%3d %11llu %10llu", length, static_cast<unsigned long long>(counts.rings[length]),
                                   static_cast<unsigned long long>(cycles[length]));
    }
    int row = WINDOW_TOP + 3 + COUNT_ROWS;
    menu.line(row++, " rings: configurations of a ring of L cells, each position counted;");
    menu.line(row++, " cycles: patterns of least period L, each counted once");
    if (walked) {
        menu.line(row++, " nodes on cycles: %u, in %s", core.cycleNodeCount(),
                  counted(core.components.size(), "strongly connected component").c_str());
        return;
    }
    menu.line(row++, " %u nodes on bi-infinite paths, too many walks: rings of up to %d cells", core.aliveCount,
              longest);
    menu.line(row++, " stepped one by one; from L = %d on not counted", longest + 1);
}

void showCycleList(MenuContext& menu) {
    menu.clearWindow();
    patternHeader(menu, "shortest patterns");
    const CycleList& list = currentCycles(menu);
    for (size_t k = 0; k < list.cycles.size(); ++k) {
        menu.session.screen.setCursor(0, WINDOW_TOP + 1 + static_cast<int>(k) % LIST_ROWS,
                                      static_cast<int>(k) / LIST_ROWS * LIST_COLUMN_WIDTH);
        menu.session.screen.printf("%3zu: %s", k + 1, cellString(list.cycles[k]).c_str());
    }
    const int last = WINDOW_BOTTOM;
    if (list.outcome != Outcome::complete) menu.reportUnfinished(last, list.outcome, "the search took too long");
    else if (list.cycles.empty()) menu.line(last, " no pattern of up to %d cells", LISTED_LENGTH);
    else menu.line(last, " Lnn loads pattern nn into the ring");
}

void loadCycle(MenuContext& menu, int number) {
    menu.clearWindow();
    const CycleList& list = currentCycles(menu);
    if (number < 1 || static_cast<size_t>(number) > list.cycles.size()) {
        patternHeader(menu, "shortest patterns");
        menu.line(WINDOW_TOP + 2, " no pattern %d: l lists them", number);
        return;
    }
    const Cells& pattern = list.cycles[static_cast<size_t>(number) - 1];
    loadPeriodic(menu.session.state, pattern);
    patternHeader(menu, "pattern loaded");
    menu.line(WINDOW_TOP + 1, " %d: %s, repeated over the ring", number, cellString(pattern).c_str());
    showWindowCells(menu, WINDOW_TOP + 3);
    menu.line(WINDOW_TOP + 12, " <cr> returns to the main menu, where g shows its evolution");
}

}  // namespace kesh::debruijn
