#pragma once
// One step of the pair approximation (the 2-block local-structure map). Pure: no screen, no
// keyboard.
#include <array>

#include "state/program_state.h"

namespace kesh {

// A pair state: P(1), the density, then P(11).
using PairState = std::array<double, 2>;

// Replaces the pair state by its image. Each of the 1024 windows of ten cells c0 ... c9
// (ascending, c0 most significant) gets the Markov estimate of its probability, the product of
// its nine pair probabilities over the product of its eight interior cell probabilities
// (0 when that product is 0.0001 or less), and adds it to the pair (new c4, new c5) the rule
// makes of it. The tables are used as they come, negative entries included.
void pairStep(const RuleText& ruleText, PairState& pair);
// The same with the state's ruleText.
void pairStep(const ProgramState& s, PairState& pair);

}  // namespace kesh
