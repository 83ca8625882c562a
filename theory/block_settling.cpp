#include "theory/block_settling.h"

#include <cmath>

namespace kesh {

BlockTable equalBlocks(int n) {
    BlockTable p{};
    for (int b = 0; b < blockCount(n); ++b) p[b] = 1.0 / blockCount(n);
    return p;
}

double blockChange(int n, const BlockTable& p, const BlockTable& q) {
    double change = 0.0;
    for (int b = 0; b < blockCount(n); ++b) {
        const double d = p[b] - q[b];
        change += n == 1 ? d * d : std::fabs(d);
    }
    return change;
}

// The one-block chart measures its change as a sum of squares and also stops when either
// state nearly dies out; the longer ones sum absolute changes.
bool blocksSettled(int n, double change, const BlockTable& p) {
    if (n == 1) return change <= 1e-7 || p[0] <= 0.001 || p[1] <= 0.001;
    return change <= 0.0001;
}

BlockMarginals blockMarginals(int n, const BlockTable& p) {
    BlockTable table = p;
    BlockMarginals m;
    for (int length = n; length >= 1; --length) {
        if (length == 2) m.two = table;
        if (length == 1) m.one = table;
        if (length > 1) table = blockMarginal(length, table);
    }
    return m;
}

}  // namespace kesh
