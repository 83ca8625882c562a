#pragma once
// The ancestors of a ring: the rings of the same length that the rule takes to it in one
// generation. Their number is the trace of the product, cell by cell, of the de Bruijn
// diagram's matrices of the links labelled with the ring's cells: one closed walk for each
// ancestor. A cell other than 0 and 1 (the line editor's unknown 2) may be either. Pure: no
// screen, no keyboard.
#include <optional>

#include "debruijn/cycle_list.h"
#include "debruijn/local_rule.h"
#include "debruijn/progress.h"
#include "debruijn/wide_count.h"

namespace kesh::debruijn {

// Longest ring whose ancestors are counted or sought.
constexpr size_t MAX_ANCESTOR_RING = 16384;

struct AncestorCount {
    Outcome outcome = Outcome::complete;
    WideCount count;  // exact: the counter has room for 2^length
};

AncestorCount countAncestors(const RuleTable& rule, const Cells& ring, Progress& progress);

struct AncestorSearch {
    Outcome outcome = Outcome::complete;
    std::optional<Cells> ancestor;  // when complete: one ancestor, if there is one
};

// The ancestor found first: its cells at the ring's positions (-4 ... 3) form the least
// node that starts a closed walk.
AncestorSearch findAncestor(const RuleTable& rule, const Cells& ring, Progress& progress);

}  // namespace kesh::debruijn
