#include "theory/block_map.h"

namespace kesh {

BlockTable blockMarginal(int n, const BlockTable& p) {
    BlockTable m{};
    for (int block = 0; block < blockCount(n - 1); ++block) m[block] = p[2 * block] + p[2 * block + 1];
    return m;
}

BlockTable blockMap(const ProgramState& s, int n, const BlockTable& p) { return blockMap(s.ruleText, n, p); }

BlockTable blockMap(const RuleText& ruleText, int n, const BlockTable& p) {
    BlockTable out{};
    if (n < 1 || n > MAX_BLOCK_LENGTH) return out;
    const BlockTable marginal = n >= 2 ? blockMarginal(n, p) : BlockTable{};
    const unsigned blockMask = (1u << n) - 1;
    const unsigned marginalMask = (1u << (n - 1)) - 1;
    const unsigned strings = 1u << (n + 8);
    // Cell c_t of a string is bit n + 7 - t, so the block starting at c_t is the string shifted
    // right by 8 - t, its (n-1)-block by 9 - t, and the neighbourhood of c_j by n - 1 - j.
    for (unsigned string = 0; string < strings; ++string) {
        double weight = p[(string >> 8) & blockMask];
        for (int t = 1; t <= 8; ++t) weight *= p[(string >> (8 - t)) & blockMask];
        if (n >= 2 && weight != 0.0) {
            double inner = marginal[(string >> 8) & marginalMask];
            for (int t = 2; t <= 8; ++t) inner *= marginal[(string >> (9 - t)) & marginalMask];
            // Each inner block bounds its marginal, so a marginal of 0 has already made the
            // weight 0; a product that underflowed to 0 is treated the same way.
            weight = inner != 0.0 ? weight / inner : 0.0;
        }
        unsigned image = 0;
        for (int j = 0; j < n; ++j) image = 2 * image + (ruleText[(string >> (n - 1 - j)) & 511] == '1');
        out[image] += weight;
    }
    return out;
}

}  // namespace kesh
