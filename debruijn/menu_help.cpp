/*
 * Prints the help and the summary of the rule's diagram, and turns cells into text for the other
 * commands. The summary has two parts: facts about the rule applied once, which need no long
 * search, then the size of the subdiagram for the chosen period and shift. The second part must
 * obtain the core before the diagram, so that a key can stop the long work and the diagram finds
 * its power ready.
 */
#include <cstdio>

#include "debruijn/cycle_list.h"
#include "debruijn/diagram_summary.h"
#include "debruijn/menu_context.h"
#include "debruijn/subdiagram.h"

namespace kesh::debruijn {

namespace {

// One entry per screen row, 15 in all, which fill rows 3 to 17 of the window.
constexpr const char* kHelp[] = {
    " pnn   - period p = nn (1 ... 3): patterns that come back after p generations",
    " snn   - shift s = nn (0 ... 4p): patterns that come back moved s cells left",
    " -nn   - shift s = -nn: moved nn cells right;   <- ->  shift s by one",
    " c     - count the patterns on rings of 1 ... 32 cells",
    " l     - list the shortest patterns (cycles of the diagram)",
    " Lnn   - load pattern nn into the ring, repeated over all 16384 cells",
    " e     - gardens of Eden: is the rule onto? a shortest block without ancestor",
    " i     - is the rule one-to-one (reversible)? the pair diagram",
    " a     - count the ancestors of the line (cells 0 ... 319 as a ring)",
    " A     - load an ancestor of the line into the ring: a step back in time",
    " !     - the diagram: links by label, permutivity, the subdiagram's size",
    " ?     - this help     <cr> - back to the main menu",
    "",
    " Numbers are typed without echo and ended by any other key.",
    " Any key stops a long computation.",
};

const char* yesNo(bool b) { return b ? "yes" : "no"; }

// x-4 ... x ... x+4
std::string cellName(int offset) {
    char text[8];
    if (offset == 0) std::snprintf(text, sizeof text, "x");
    else std::snprintf(text, sizeof text, "x%+d", offset);
    return text;
}

}  // namespace

// Any cell other than 0 becomes '1', so an unknown state 2 would not show as such; showWindowCells
// keeps it apart.
std::string cellString(const Cells& cells) {
    std::string s;
    for (uint8_t c : cells) s.push_back(c ? '1' : '0');
    return s;
}

// Takes eight screen rows from the given one and reads the session as it is now, so a pattern must
// be loaded before the call. The last index is 40 * 7 + 39 = 319. A cell of state 2 appears as the
// digit 2.
void showWindowCells(MenuContext& menu, int row) {
    Screen& screen = menu.session.screen;
    for (int r = 0; r < 8; ++r) {
        screen.setCursor(0, row + r, 0);
        for (int c = 0; c < 40; ++c) {
            const uint8_t cell = menu.session.state.cells[40 * r + c];
            screen.putChar(cell == 0 ? '.' : '0' + cell, 1);
        }
    }
}

void showHelp(MenuContext& menu) {
    menu.clearWindow();
    int row = WINDOW_TOP;
    for (const char* text : kHelp) menu.line(row++, "%s", text);
}

void showDiagramSummary(MenuContext& menu) {
    menu.clearWindow();
    // Made from the rule itself and not from its power, so the lines down to the loops stay the
    // same for every period and shift.
    const DiagramSummary s = summarize(menu.rule);
    int row = WINDOW_TOP;
    menu.line(row++, " the de Bruijn diagram of the rule: %d nodes (blocks of 8 cells),", BASE_NODES);
    menu.line(row++, " %d links (neighbourhoods of 9 cells), each labelled with its rule entry", BASE_LINKS);
    menu.line(row++, " links labelled 0: %3d   labelled 1: %3d   %s", s.zeroLinks, s.oneLinks,
              s.zeroLinks == s.oneLinks ? "(balanced)" : "(not balanced: the rule is not onto)");
    // The leftmost and rightmost cells are named only if the rule reads some cell; a constant rule
    // has neither.
    if (s.dependsOnAny)
        menu.line(row++, " permutive in the leftmost cell it reads, %s: %s; in the rightmost, %s: %s",
                  cellName(s.leftmostCell).c_str(), yesNo(s.leftPermutive), cellName(s.rightmostCell).c_str(),
                  yesNo(s.rightPermutive));
    else
        menu.line(row++, " the rule depends on no cell: it is constant");
    menu.line(row++, " loops: 00000000 labelled %d, 11111111 labelled %d", s.allZeroLabel, s.allOneLabel);
    ++row;
    // A rule applied p times has radius 4p. Period 1 gives nodes of 8 cells and links of 9, period
    // 3 nodes of 24 and links of 25.
    const int cells = 2 * menu.period * BASE_RADIUS;
    menu.line(row++, " period %d, shift %d: the rule applied %d time%s, nodes of %d cells, links of %d", menu.period,
              menu.shift, menu.period, menu.period == 1 ? "" : "s", cells, cells + 1);
    KeyStopProgress progress(menu);
    const CycleCore& core = menu.core(progress);
    // A stop ends the summary here, before diagram(), which would otherwise compute the missing
    // power with no key to stop it.
    if (core.outcome == Outcome::stopped) {
        menu.reportUnfinished(row, core.outcome, "");
        return;
    }
    const Subdiagram diagram = menu.diagram();
    uint64_t kept = 0;
    // Goes through every link, and their number doubles with each cell: 2^9 for period 1, 2^25 for
    // period 3.
    for (uint32_t link = 0; link < diagram.linkCount(); ++link) kept += diagram.kept(link);
    menu.line(row++, " links kept: %llu of %u", static_cast<unsigned long long>(kept), diagram.linkCount());
    menu.line(row++, " nodes on bi-infinite paths: %u", core.aliveCount);
    // The count of nodes on bi-infinite paths is shown even when the bound was met; only the split
    // into components is then left out.
    if (core.outcome == Outcome::complete)
        menu.line(row++, " nodes on cycles: %u, in %s", core.cycleNodeCount(),
                  counted(core.components.size(), "strongly connected component").c_str());
    else
        menu.reportUnfinished(row++, core.outcome, "too many nodes to split into components");
}

}  // namespace kesh::debruijn
