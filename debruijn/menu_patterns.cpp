/*
 * Counts, lists and loads the patterns that return after the chosen period, displaced by the
 * chosen shift. All three commands work from the core of the subdiagram kept in MenuContext: ring
 * counts come from walks on it, or from stepping shorter rings one by one when that is too much,
 * and the list holds its shortest cycles. The listing is kept along with the period, shift and
 * number of cycles it was made for, so that l can page through it and L can load from it without
 * searching again.
 */
#include <algorithm>
#include <cstdio>

#include "debruijn/cycle_list.h"
#include "debruijn/menu_context.h"
#include "debruijn/word_ring.h"
#include "debruijn/pattern_load.h"
#include "debruijn/ring_counts.h"
#include "debruijn/subdiagram.h"

namespace kesh::debruijn {

namespace {

// Three columns of 11 rows hold 33 entries, enough for lengths 1 to 32.
constexpr int COUNT_ROWS = 11;
// The exact width of an entry: 3 + 1 + 11 + 1 + 10 characters.
constexpr int COUNT_COLUMN_WIDTH = 26;
constexpr int LIST_ROWS = 20;
// A number of three digits, the colon, the mark and 32 cells take 37 columns.
constexpr int LIST_COLUMN_WIDTH = 40;

void patternHeader(MenuContext& menu, const char* what) {
    menu.line(WINDOW_TOP, " period %d, shift %d (%s): %s", menu.period, menu.shift,
              menu.shift == 0 ? "standing still"
              : menu.shift > 0 ? "moving left"
                               : "moving right",
              what);
}

// At least the first `wanted` cycles for the present period and shift, where there are so
// many; listed again when these changed, the last listing was stopped or held too few.
const CycleList& currentCycles(MenuContext& menu, size_t wanted) {
    // A listing that holds fewer cycles than it was asked for has no more to give, so it serves a
    // larger request too: 25 found of 40 will do when 80 are wanted, 40 found of 40 will not. The
    // reference returned points into menu.cycles and lasts until the next listing.
    if (menu.cycles && menu.cycles->outcome != Outcome::stopped && menu.listedPeriod == menu.period &&
        menu.listedShift == menu.shift && (menu.listedCount >= wanted || menu.cycles->cycles.size() < menu.listedCount))
        return *menu.cycles;
    KeyStopProgress progress(menu);
    const CycleCore& core = menu.core(progress);
    // Kept as a stopped listing, which the test above refuses, so the next command tries again.
    if (core.outcome == Outcome::stopped)
        menu.cycles = CycleList{Outcome::stopped, {}};
    else
        menu.cycles = shortestCycles(menu.diagram(), core, static_cast<int>(wanted), LISTED_LENGTH, progress);
    // These three are the key under which the listing may be reused; they must change whenever
    // menu.cycles does.
    menu.listedPeriod = menu.period;
    menu.listedShift = menu.shift;
    menu.listedCount = wanted;
    return *menu.cycles;
}

// The patterns of up to `longest` cells, by the ring counts; false when stopped.
bool countPatterns(MenuContext& menu, uint64_t& total, int& longest) {
    // total and longest are set only when the result is true. The total adds up cycles rather than
    // rings, so a pattern counts once and not once for each position.
    KeyStopProgress progress(menu);
    const CycleCore& core = menu.core(progress);
    RingCounts counts;
    if (core.outcome == Outcome::complete) counts = countRings(menu.diagram(), core, LISTED_LENGTH, progress);
    if (counts.outcome == Outcome::stopped || core.outcome == Outcome::stopped) return false;
    if (core.outcome != Outcome::complete || counts.outcome != Outcome::complete)
        counts = countRingsDirectly(menu.rule, menu.period, menu.shift, DIRECT_RING_LENGTH, progress);
    if (counts.outcome != Outcome::complete) return false;
    const std::vector<uint64_t> cycles = primitiveCycles(counts.rings);
    total = 0;
    for (uint64_t c : cycles) total += c;
    // rings is indexed by length from 0, so 33 entries mean lengths up to 32.
    longest = static_cast<int>(counts.rings.size()) - 1;
    return true;
}

}  // namespace

// Tries the walks on the core first and falls back to stepping rings directly; the closing lines
// say which of the two gave the table.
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
    // After a key has stopped the first count, the second must not start: it would be another long
    // computation.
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
        // Fills column by column: length 12 has k = 11, hence the first row of the second column.
        menu.session.screen.setCursor(0, WINDOW_TOP + 2 + k % COUNT_ROWS, k / COUNT_ROWS * COUNT_COLUMN_WIDTH);
        menu.session.screen.printf("%3d %11llu %10llu", length, static_cast<unsigned long long>(counts.rings[length]),
                                   static_cast<unsigned long long>(cycles[length]));
    }
    int row = WINDOW_TOP + 3 + COUNT_ROWS;
    menu.line(row++, " rings: configurations of a ring of L cells, each position counted;");
    menu.line(row++, " cycles: patterns of least period L, each counted once");
    if (walked) {
        // Node and component figures are given only here, where the core is known to be complete.
        menu.line(row++, " nodes on cycles: %u, in %s", core.cycleNodeCount(),
                  counted(core.components.size(), "strongly connected component").c_str());
        return;
    }
    menu.line(row++, " %u nodes on bi-infinite paths, too many walks: rings of up to %d cells", core.aliveCount,
              longest);
    menu.line(row++, " stepped one by one; from L = %d on not counted", longest + 1);
}

// Each l in a row shows the next page; runCommand sets listPage back to 0 on any other key.
void showCycleList(MenuContext& menu) {
    menu.clearWindow();
    patternHeader(menu, "shortest patterns");
    const size_t page = static_cast<size_t>(menu.listPage++);
    const size_t first = page * LISTED_CYCLES;
    // A listing starts from the shortest cycle, so the second page asks for 80 to show 41 to 80.
    const CycleList& list = currentCycles(menu, first + LISTED_CYCLES);
    if (list.outcome == Outcome::stopped) {
        menu.reportUnfinished(WINDOW_BOTTOM, list.outcome, "");
        return;
    }
    // Happens when the cycles end exactly with a page, such as 40 in all. The repeated call has
    // first = 0, so it cannot come back here.
    if (first > 0 && list.cycles.size() <= first) {  // past the last page: the first again
        menu.listPage = 0;
        showCycleList(menu);
        return;
    }
    // A pattern that comes back sooner than after p generations is marked.
    const WordRingRule packed(menu.rule);
    // Cannot wrap below zero: for first > 0 the test above has made sure that the list is longer.
    const size_t shown = std::min(list.cycles.size() - first, static_cast<size_t>(LISTED_CYCLES));
    for (size_t k = 0; k < shown; ++k) {
        const Cells& word = list.cycles[first + k];
        const bool sooner = leastTimePeriod(packed, word, menu.period) < menu.period;
        menu.session.screen.setCursor(0, WINDOW_TOP + 1 + static_cast<int>(k) % LIST_ROWS,
                                      static_cast<int>(k) / LIST_ROWS * LIST_COLUMN_WIDTH);
        menu.session.screen.printf("%3zu:%c%s", first + k + 1, sooner ? '*' : ' ', cellString(word).c_str());
    }
    uint64_t total = 0;
    int longest = 0;
    // The list is already on the screen; if a key stops this count, the plain header simply stays.
    if (!list.cycles.empty() && countPatterns(menu, total, longest)) {
        // When rings were stepped directly the count may end at a shorter length than the list
        // does, and the header then says so.
        if (longest >= LISTED_LENGTH)
            menu.line(WINDOW_TOP, " period %d, shift %d: patterns %zu-%zu of %llu of up to %d cells", menu.period,
                      menu.shift, first + 1, first + shown, static_cast<unsigned long long>(total), LISTED_LENGTH);
        else
            menu.line(WINDOW_TOP, " period %d, shift %d: patterns %zu-%zu; %llu of up to %d cells, longer not counted",
                      menu.period, menu.shift, first + 1, first + shown, static_cast<unsigned long long>(total),
                      longest);
    }
    const int last = WINDOW_BOTTOM;
    if (list.outcome != Outcome::complete) menu.reportUnfinished(last, list.outcome, "the search took too long");
    else if (list.cycles.empty()) menu.line(last, " no pattern of up to %d cells", LISTED_LENGTH);
    else menu.line(last, " Lnn loads pattern nn into the ring; l: the next %d; *: back in fewer than p", LISTED_CYCLES);
}

void loadCycle(MenuContext& menu, int number) {
    menu.clearWindow();
    // L without a number gives 0, yet the listing needs a request of at least 1; the check below
    // then turns the 0 away.
    const CycleList& list = currentCycles(menu, static_cast<size_t>(std::max(number, 1)));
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
