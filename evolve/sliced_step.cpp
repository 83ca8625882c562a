#include "evolve/sliced_step.h"

#include <bit>

#include "evolve/live_cell.h"
#include "evolve/word_lanes.h"

namespace kesh {

namespace {

using namespace lanes;

// The rule's entries spread over whole vectors once per ring, not once per block: the stores
// into the next ring might alias the rule, so the compiler would rebuild them every block.
// For n neighbours that are 1, the next state is born[n] ^ (cell & change[n]).
struct SplatRule {
    Lanes born[9], change[9];
};

KESH_LANES_INLINE SplatRule splatRule(const SlicedRule& rule) {
    SplatRule spread;
    for (int n = 0; n < 9; ++n) {
        spread.born[n] = splat(rule.born[n]);
        spread.change[n] = splat(rule.born[n] ^ rule.live[n]);
    }
    return spread;
}

KESH_LANES_INLINE Lanes select(Lanes when, Lanes one, Lanes zero) { return zero ^ ((zero ^ one) & when); }

// table[n] for the four-bit sum n = 8 s3 + 4 s2 + 2 s1 + s0 (at most 8, so s3 leaves the
// other three 0), one multiplexer tree over the sum's bits.
KESH_LANES_INLINE Lanes lookUp(const Lanes* table, Lanes s0, Lanes s1, Lanes s2, Lanes s3) {
    Lanes pairs[4];
    for (int k = 0; k < 4; ++k) pairs[k] = select(s0, table[2 * k + 1], table[2 * k]);
    const Lanes seven = select(s2, select(s1, pairs[3], pairs[2]), select(s1, pairs[1], pairs[0]));
    return select(s3, table[8], seven);
}

// The next states of the eight words at `at` (their neighbours at[-1] and at[8] readable).
KESH_LANES_INLINE void stepBlock(const SplatRule& rule, const uint64_t* at, uint64_t* next) {
    const Lanes before = load(at - 1), cell = load(at), after = load(at + 1);
    // The neighbours i-4 ... i-1, i+1 ... i+4 of every cell i of the words.
    Lanes n[8];
    for (int d = 1; d <= 4; ++d) {
        n[2 * d - 2] = cell << d | before >> (64 - d);
        n[2 * d - 1] = cell >> d | after << (64 - d);
    }
    const Sum a = fullAdd(n[0], n[1], n[2]), b = fullAdd(n[3], n[4], n[5]);
    const Sum c = {n[6] ^ n[7], n[6] & n[7]};
    const Sum ones = fullAdd(a.low, b.low, c.low);
    const Sum twos = fullAdd(a.high, b.high, c.high);
    const Lanes s1 = twos.low ^ ones.high, carry = twos.low & ones.high;
    const Lanes s2 = twos.high ^ carry, s3 = twos.high & carry;
    Lanes byCount[9];
    for (int k = 0; k < 9; ++k) byCount[k] = rule.born[k] ^ (rule.change[k] & cell);
    store(next, lookUp(byCount, ones.low, s1, s2, s3));
}

KESH_LANES_INLINE void stepWords(const SlicedRule& slicedRule, const uint64_t* ring, uint64_t* next, int words) {
    const SplatRule rule = splatRule(slicedRule);
    // The first and last blocks read across the ring's wrap-around, from a copy of their words.
    auto wrapped = [&](int k) {
        uint64_t around[LANES + 2];
        for (int j = 0; j < LANES + 2; ++j) around[j] = ring[(k - 1 + j + words) % words];
        stepBlock(rule, around + 1, next + k);
    };
    wrapped(0);
    for (int k = LANES; k < words - LANES; k += LANES) stepBlock(rule, ring + k, next + k);
    if (words > LANES) wrapped(words - LANES);
}

}  // namespace

std::optional<SlicedRule> slicedRuleOf(const RuleEntries& ruleTable) {
    constexpr int CENTRE = 1 << 4;  // the cell itself in a rule index; the neighbours are the other bits
    SlicedRule rule;
    std::array<int, 18> seen;
    seen.fill(-1);
    for (int index = 0; index < RULE_SIZE; ++index) {
        const int neighbours = std::popcount(static_cast<unsigned>(index & ~CENTRE));
        const int slot = (index & CENTRE ? 9 : 0) + neighbours;
        const int next = liveBit(ruleTable[index]);
        if (seen[slot] >= 0 && seen[slot] != next) return std::nullopt;
        seen[slot] = next;
        (index & CENTRE ? rule.live : rule.born)[neighbours] = next ? ~uint64_t{0} : 0;
    }
    return rule;
}

KESH_LANE_VARIANTS(slicedStep, (const SlicedRule& rule, const uint64_t* ring, uint64_t* next, int words), stepWords,
                   (rule, ring, next, words))

}  // namespace kesh
