#pragma once
// Rules that several benchmarks measure, as the de Bruijn kernels take them.
#include "debruijn/local_rule.h"

namespace kesh::debruijn {

// The first stored rule: born 000101100, live 011010010.
inline RuleTable storedRuleOne() {
    const char* born = "000101100";
    const char* live = "011010010";
    RuleTable rule{};
    for (int i = 0; i < BASE_LINKS; ++i) {
        int others = 0;
        for (int k = 0; k < 9; ++k)
            if (k != 4) others += (i >> k) & 1;
        rule[i] = ((i >> 4) & 1 ? live : born)[others] == '1';
    }
    return rule;
}

}  // namespace kesh::debruijn
