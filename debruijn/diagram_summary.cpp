#include "debruijn/diagram_summary.h"

namespace kesh::debruijn {

DiagramSummary summarize(const RuleTable& rule) {
    DiagramSummary s;
    s.leftPermutive = s.rightPermutive = true;
    for (int i = 0; i < BASE_LINKS; ++i) {
        (rule[i] ? s.oneLinks : s.zeroLinks) += 1;
        if (rule[i] == rule[i ^ (BASE_LINKS >> 1)]) s.leftPermutive = false;
        if (rule[i] == rule[i ^ 1]) s.rightPermutive = false;
    }
    s.allZeroLabel = rule[0];
    s.allOneLabel = rule[BASE_LINKS - 1];
    return s;
}

}  // namespace kesh::debruijn
