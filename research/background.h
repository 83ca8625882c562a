#pragma once
// The regular background of a space-time diagram: the tile that covers most of it, repeating
// across the ring every `width` cells and in time after `period` generations moved `shift`
// cells (a uniform line is width 1 period 1, a flipping one width 1 period 2). What breaks
// it are the defects, which particles.h groups and follows. Pure.
#include <vector>

#include "evolve/bit_ring.h"
#include "state/program_state.h"

namespace kesh::research {

constexpr int BACKGROUND_MAX_WIDTH = 32;
constexpr int BACKGROUND_MAX_PERIOD = 8;
// A background is one when it covers at least this share of the diagram.
constexpr double BACKGROUND_MIN_COVERAGE = 0.25;

struct Background {
    bool found = false;
    int period = 0;  // the least p
    int shift = 0;   // cells moved right in p generations: the least |s| (+s before -s), |s| <= reach p
    int width = 0;   // the least spatial period
    double coverage = 0;  // share of the diagram's cells on it (of the best lattice tried when none is found)
};

// The generations of a diagram, oldest first, all of one ring length.
using Diagram = std::vector<BitRing>;

// The cells a rule's new state reaches out to on either side, 0 ... 4: the largest distance of
// a neighbour whose state it depends on.
int ruleReach(const RuleEntries& ruleTable);

// The background of the diagram of a rule of `reach` (its shift within reach × period, so that
// the tile truly moves no faster than the rule's news); when `defects` is given, it is filled
// with the cells off the background, row by row, or left empty when there is none. A cell is
// on it when it lies in a run of at least backgroundRun(width) cells that each equal their
// copy one period away in time (before or after) and one width away in space (left or
// right).
Background findBackground(const Diagram& rows, int reach, Diagram* defects = nullptr);
int backgroundRun(int width);

}  // namespace kesh::research
