#pragma once
// The n-block local-structure map of the rule, n = 1 ... 5. A table holds the probabilities of
// the 2^n blocks of n cells, indexed by the cells read as a binary number, first cell most
// significant. Pure: no screen, no keyboard.
#include <array>

#include "state/program_state.h"

namespace kesh {

constexpr int MAX_BLOCK_LENGTH = 5;
using BlockTable = std::array<double, 1 << MAX_BLOCK_LENGTH>;

constexpr int blockCount(int n) { return 1 << n; }

// The (n-1)-block marginals of an n-block table: the sum over the last cell.
BlockTable blockMarginal(int n, const BlockTable& p);

// One step: for every string of n + 8 cells (ascending, first cell most significant) the
// Markov-chain estimate of its probability - the product of its nine n-blocks, divided for
// n ≥ 2 by the product of its eight inner (n-1)-block marginals - is added to the n-block the
// rule makes of it. A weight of 0 is kept 0 and never divided. For n = 1 this is the
// mean-field map. A length outside 1 ... 5 gives an all-zero table.
BlockTable blockMap(const RuleText& ruleText, int n, const BlockTable& p);
// The same with the state's ruleText.
BlockTable blockMap(const ProgramState& s, int n, const BlockTable& p);

}  // namespace kesh
