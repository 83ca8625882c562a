/*
 * Decides two global properties of the rule, whether every block has an ancestor and whether
 * different lines can share an image, and prints a counterexample where the search gives one. Both
 * commands look at the outcome first, because the answer fields mean something only after a
 * complete search. The onto test also has a quick count of labels that can settle a negative
 * answer before the search starts.
 */
#include <cstdio>

#include "debruijn/diagram_summary.h"
#include "debruijn/menu_context.h"
#include "debruijn/one_to_one.h"
#include "debruijn/onto.h"

namespace kesh::debruijn {

void showOnto(MenuContext& menu) {
    menu.clearWindow();
    menu.line(WINDOW_TOP, " gardens of Eden: the subset construction from the set of all %d nodes", BASE_NODES);
    int row = WINDOW_TOP + 2;
    const DiagramSummary labels = summarize(menu.rule);
    // The 512 links balance at 256 of each label. Balance alone does not prove the rule onto, so
    // the search is needed in that case too.
    const bool balanced = labels.zeroLinks == labels.oneLinks;
    // Every block of an onto rule has as many preimages as any other: unequal labels settle it.
    if (!balanced)
        menu.line(row++, " the rule is not onto: its labels are not balanced (%d links 0, %d links 1)",
                  labels.zeroLinks, labels.oneLinks);
    KeyStopProgress progress(menu);
    // Run even when the labels have already refused the rule, since only the search finds a
    // shortest block without an ancestor. This is why the text for a reached bound speaks of a
    // missing orphan there and of a missing answer otherwise.
    const OntoResult result = checkOnto(menu.rule, progress);
    if (result.outcome != Outcome::complete) {
        char bound[80];
        std::snprintf(bound, sizeof bound, "%u sets of nodes met without %s", result.subsets,
                      balanced ? "an answer" : "an orphan");
        menu.reportUnfinished(row, result.outcome, bound);
        if (result.lengthsDone > 0)
            menu.line(row + 1, " every block of up to %s has an ancestor", counted(result.lengthsDone, "cell").c_str());
        return;
    }
    if (result.onto) {
        menu.line(row, " the rule is onto: every block of cells has an ancestor");
        menu.line(row + 1, " (%u sets of nodes, none of them empty)", result.subsets);
        return;
    }
    // An unbalanced rule got its verdict on this row before the search. Either way the block's
    // heading lands on row 6.
    if (balanced) menu.line(row++, " the rule is not onto: it has gardens of Eden");
    menu.line(row, " a shortest block without an ancestor (%s):", counted(result.orphan.size(), "cell").c_str());
    menu.line(row + 1, " %s", cellString(result.orphan).c_str());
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
    // The verdict can stand without an example pair, and then there is nothing more to print.
    if (result.first.empty()) return;
    if (result.shortest)
        menu.line(row + 3, " for instance these two rings of %s, a shortest such pair:",
                  counted(result.first.size(), "cell").c_str());
    else
        menu.line(row + 3, " for instance these two rings of %s (no shorter pair up to %d cells):",
                  counted(result.first.size(), "cell").c_str(), result.ringsTried);
    menu.line(row + 4, " %s", cellString(result.first).c_str());
    menu.line(row + 5, " %s", cellString(result.second).c_str());
}

}  // namespace kesh::debruijn
