#pragma once
// Is the rule one-to-one (reversible) on the lines of cells? The pair diagram: its nodes are
// pairs of nodes of the de Bruijn diagram, its links the pairs of links with the same label.
// Two different configurations with the same image are a bi-infinite path of it through a
// pair of different nodes, so the rule is one-to-one when, after every node off such paths is
// dropped, only pairs of equal nodes remain. Pure: no screen, no keyboard.
#include <cstdint>

#include "debruijn/cycle_list.h"
#include "debruijn/local_rule.h"
#include "debruijn/progress.h"

namespace kesh::debruijn {

struct OneToOneResult {
    Outcome outcome = Outcome::complete;
    bool oneToOne = false;        // when complete
    uint32_t pathPairs = 0;       // pairs left on bi-infinite paths, equal pairs included
    uint32_t unequalPairs = 0;    // of these, pairs of different nodes
    // When a cycle of the pair diagram passes a pair of different nodes: two different rings
    // of the same length with the same image (empty otherwise).
    Cells first, second;
    // The pair is a shortest one: no two rings of fewer cells have the same image. Else no two
    // rings of up to `ringsTried` cells have, and the pair comes from the pair diagram.
    bool shortest = false;
    int ringsTried = 0;
};

// Longest rings whose images are all compared when a shortest pair is sought.
constexpr int PAIR_RING_LIMIT = 24;

OneToOneResult checkOneToOne(const RuleTable& rule, Progress& progress, int ringLimit = PAIR_RING_LIMIT);

}  // namespace kesh::debruijn
