#pragma once
// One basin laid out for a picture: the cycle on a ring round the centre, each tree growing
// outwards from its cycle state, a state one step further out than its successor, and each
// state's children sharing its angle in proportion to the leaves above them. Pure: no screen,
// no keyboard.
#include <cstdint>
#include <vector>

#include "debruijn/local_rule.h"

namespace kesh::debruijn {

// Longest ring whose basins are laid out (its successors and predecessors are held).
constexpr int MAX_PICTURE_RING = 20;

struct BasinPoint {
    double x = 0, y = 0;    // from the centre, in units of the outermost radius (-1 ... 1)
    uint32_t successor = 0;  // the point of the state's successor
    bool onCycle = false;
};

struct BasinLayout {
    std::vector<BasinPoint> points;  // the cycle first, in its order, then the trees outwards
    uint32_t period = 0;
    uint32_t height = 0;             // the longest way from a leaf to the cycle
};

// The basin of the attractor through `cycleState` (a state on a cycle) on the ring of
// `length` cells, 1 <= length <= MAX_PICTURE_RING.
BasinLayout layoutBasin(const RuleTable& rule, int length, uint32_t cycleState);

}  // namespace kesh::debruijn
