#pragma once
// Facts about the rule's de Bruijn diagram (256 nodes of eight cells, 512 links of nine)
// that can be read off its labels at a glance. Pure: no screen, no keyboard.
#include "debruijn/local_rule.h"

namespace kesh::debruijn {

struct DiagramSummary {
    int zeroLinks = 0;  // links labelled 0
    int oneLinks = 0;   // links labelled 1; an onto rule has 256 of each
    // The outermost cells the rule depends on, as offsets -4 ... 4 from the centre; when it
    // depends on none (a constant rule), dependsOnAny is false and both are 0.
    bool dependsOnAny = false;
    int leftmostCell = 0;
    int rightmostCell = 0;
    // The label always changes with that leftmost (rightmost) cell: such a rule is onto.
    bool leftPermutive = false;
    bool rightPermutive = false;
    int allZeroLabel = 0;  // the labels of the loops at 00000000 and 11111111
    int allOneLabel = 0;
};

DiagramSummary summarize(const RuleTable& rule);

}  // namespace kesh::debruijn
