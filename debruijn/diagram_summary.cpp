/*
 * Reads the summary off the rule table by flipping one index bit at a time and comparing the two
 * labels; the scan for dependence has to come first, since the permutivity tests use the outermost
 * cells it finds.
 */
#include "debruijn/diagram_summary.h"

namespace kesh::debruijn {

namespace {

// The neighbourhood index holds cell x+d in bit 4 - d.
int bitOf(int offset) { return 1 << (BASE_RADIUS - offset); }

bool dependsOn(const RuleTable& rule, int offset) {
    for (int i = 0; i < BASE_LINKS; ++i)
        if (rule[i] != rule[i ^ bitOf(offset)]) return true;
    return false;
}

bool permutiveIn(const RuleTable& rule, int offset) {
    for (int i = 0; i < BASE_LINKS; ++i)
        if (rule[i] == rule[i ^ bitOf(offset)]) return false;
    return true;
}

}  // namespace

DiagramSummary summarize(const RuleTable& rule) {
    DiagramSummary s;
    for (int i = 0; i < BASE_LINKS; ++i) (rule[i] ? s.oneLinks : s.zeroLinks) += 1;
    for (int d = -BASE_RADIUS; d <= BASE_RADIUS; ++d) {
        if (!dependsOn(rule, d)) continue;
        // Offsets rise, so the first cell found stays as leftmost, while rightmost is overwritten
        // until the last one.
        if (!s.dependsOnAny) s.leftmostCell = d;
        s.rightmostCell = d;
        s.dependsOnAny = true;
    }
    if (s.dependsOnAny) {
        s.leftPermutive = permutiveIn(rule, s.leftmostCell);
        s.rightPermutive = permutiveIn(rule, s.rightmostCell);
    }
    s.allZeroLabel = rule[0];
    s.allOneLabel = rule[BASE_LINKS - 1];
    return s;
}

}  // namespace kesh::debruijn
