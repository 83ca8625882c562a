#pragma once
// The iteration of the n-block map from equal block probabilities, and when it counts as
// settled: what the n-block bar charts draw, one iterate a bar. Pure: no screen, no keyboard.
#include "state/program_state.h"
#include "theory/block_map.h"

namespace kesh {

// Every one of the 2^n blocks at 1 / 2^n.
BlockTable equalBlocks(int n);

// The change from p to q: the sum of squares for n = 1, of absolute values for longer blocks.
double blockChange(int n, const BlockTable& p, const BlockTable& q);

// Settled: for n = 1 a change at or below 1e-7, or either state at or below 0.001; for longer
// blocks a change at or below 0.0001.
bool blocksSettled(int n, double change, const BlockTable& p);

// The 1-block and 2-block marginals of an n-block table.
struct BlockMarginals {
    BlockTable one{};  // P(0), P(1)
    BlockTable two{};  // P(00), P(01), P(10), P(11)
};
BlockMarginals blockMarginals(int n, const BlockTable& p);

}  // namespace kesh
