#pragma once
// Gardens of Eden: is the rule onto, and if not, a shortest block of cells without an
// ancestor. The subset construction over the de Bruijn diagram: reading a block u from the
// set of all nodes leaves the set S(u) of right ends (blocks of eight cells) of u's
// preimages; reading a block v backwards leaves the set B(v) of left ends of v's preimages.
// uv has no preimage exactly when S(u) and B(v) have no node in common, so the shortest
// orphan of length m is found by meeting in the middle, from the sets of the blocks of
// floor(m/2) and ceil(m/2) cells. The rule is onto when the sets S(u) close up (no new set at
// a further length) without the empty set among them. Pure: no screen, no keyboard.
#include <cstdint>

#include "debruijn/cycle_list.h"
#include "debruijn/local_rule.h"
#include "debruijn/progress.h"

namespace kesh::debruijn {

// Most sets of nodes the search holds (some 40 bytes each).
constexpr uint32_t ONTO_SET_LIMIT = uint32_t{1} << 20;
// Most pairs of sets compared for one length.
constexpr uint64_t ONTO_PAIR_LIMIT = uint64_t{1} << 31;

struct OntoResult {
    Outcome outcome = Outcome::complete;  // of the search for a shortest orphan
    // False when the labels 0 and 1 are not 256 each: then the rule is not onto, whatever the
    // outcome (an onto rule's blocks of m cells each have 2^8 preimages of m + 8 cells).
    bool balanced = true;
    bool onto = false;      // when decided
    Cells orphan;           // when complete and not onto: a shortest block without a preimage
    uint32_t subsets = 0;   // different sets S(u) met
    int lengthsDone = 0;    // every block of up to this many cells has been looked at

    // Whether onto is known: the search ended, or the labels alone settle it.
    bool decided() const { return outcome == Outcome::complete || !balanced; }
};

OntoResult checkOnto(const RuleTable& rule, Progress& progress, uint32_t setLimit = ONTO_SET_LIMIT,
                     uint64_t pairLimit = ONTO_PAIR_LIMIT);

}  // namespace kesh::debruijn
