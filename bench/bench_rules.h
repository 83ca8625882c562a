#pragma once
// Rules that several benchmarks measure, as the de Bruijn kernels take them.
#include "debruijn/local_rule.h"
#include "rules/rule_conversions.h"

namespace kesh::debruijn {

// The first stored rule: born 000101100, live 011010010.
inline RuleTable storedRuleOne() {
    BornLiveRows bornLive;
    bornLiveFromStored(0, bornLive);
    RuleDigits text;
    ruleFromBornLive(bornLive, text);
    return ruleTableOf(text);
}

}  // namespace kesh::debruijn
