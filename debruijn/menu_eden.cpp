#include <cstdio>

#include "debruijn/menu_context.h"
#include "debruijn/one_to_one.h"
#include "debruijn/onto.h"

namespace kesh::debruijn {

void showOnto(MenuContext& menu) {
    menu.clearWindow();
    menu.line(WINDOW_TOP, " gardens of Eden: the subset construction from the set of all %d nodes", BASE_NODES);
    KeyStopProgress progress(menu);
    const OntoResult result = checkOnto(menu.rule, progress);
    const int row = WINDOW_TOP + 2;
    if (result.outcome != Outcome::complete) {
        char bound[80];
        std::snprintf(bound, sizeof bound, "%u sets of nodes met without an answer", result.subsets);
        menu.reportUnfinished(row, result.outcome, bound);
        return;
    }
    if (result.onto) {
        menu.line(row, " the rule is onto: every block of cells has an ancestor");
        menu.line(row + 1, " (%u sets of nodes, none of them empty)", result.subsets);
        return;
    }
    menu.line(row, " the rule is not onto: it has gardens of Eden");
    menu.line(row + 1, " a shortest block without an ancestor (%zu cells):", result.orphan.size());
    menu.line(row + 2, " %s", cellString(result.orphan).c_str());
}

void showOneToOne(MenuContext& menu) {
    menu.clearWindow();
    menu.line(WINDOW_TOP, " one-to-one: the pair diagram (%d pairs of nodes, links of equal labels)",
              BASE_NODES * BASE_NODES);
    KeyStopProgress progress(menu);
    const OneToOneResult result = checkOneToOne(menu.rule, progress);
    const int row = WINDOW_TOP + 2;
    if (result.outcome != Outcome::complete) {
        menu.reportUnfinished(row, result.outcome, "");
        return;
    }
    menu.line(row, " pairs on bi-infinite paths: %u, of different nodes: %u", result.pathPairs, result.unequalPairs);
    if (result.oneToOne) {
        menu.line(row + 1, " the rule is one-to-one (reversible): no two lines have the same image");
        return;
    }
    menu.line(row + 1, " the rule is not one-to-one: different lines have the same image");
    if (result.first.empty()) return;
    menu.line(row + 3, " for instance these two rings of %zu cells:", result.first.size());
    menu.line(row + 4, " %s", cellString(result.first).c_str());
    menu.line(row + 5, " %s", cellString(result.second).c_str());
}

}  // namespace kesh::debruijn
