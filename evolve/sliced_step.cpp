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
template <class V>
struct SplatRule {
    V born[9], change[9];
};

template <class V>
KESH_LANES_INLINE SplatRule<V> splatRule(const SlicedRule& rule) {
    SplatRule<V> spread;
    for (int n = 0; n < 9; ++n) {
        spread.born[n] = splat<V>(rule.born[n]);
        spread.change[n] = splat<V>(rule.born[n] ^ rule.live[n]);
    }
    return spread;
}

template <class V>
KESH_LANES_INLINE V select(V when, V one, V zero) {
    return zero ^ ((zero ^ one) & when);
}

// table[n] for the four-bit sum n = 8 s3 + 4 s2 + 2 s1 + s0 (at most 8, so s3 leaves the
// other three 0), one multiplexer tree over the sum's bits.
template <class V>
KESH_LANES_INLINE V lookUp(const V* table, V s0, V s1, V s2, V s3) {
    V pairs[4];
    for (int k = 0; k < 4; ++k) pairs[k] = select(s0, table[2 * k + 1], table[2 * k]);
    const V seven = select(s2, select(s1, pairs[3], pairs[2]), select(s1, pairs[1], pairs[0]));
    return select(s3, table[8], seven);
}

// The next states of the words at `at` (their neighbours at[-1] and at[wordsOf<V>] readable).
template <class V>
KESH_LANES_INLINE void stepBlock(const SplatRule<V>& rule, const uint64_t* at, uint64_t* next) {
    const V before = load<V>(at - 1), cell = load<V>(at), after = load<V>(at + 1);
    // The neighbours i-4 ... i-1, i+1 ... i+4 of every cell i of the words.
    V n[8];
    for (int d = 1; d <= 4; ++d) {
        n[2 * d - 2] = cell << d | before >> (64 - d);
        n[2 * d - 1] = cell >> d | after << (64 - d);
    }
    const SumOf<V> a = fullAdd(n[0], n[1], n[2]), b = fullAdd(n[3], n[4], n[5]);
    const SumOf<V> c = halfAdd(n[6], n[7]);
    const SumOf<V> ones = fullAdd(a.low, b.low, c.low);
    const SumOf<V> twos = fullAdd(a.high, b.high, c.high);
    const V s1 = twos.low ^ ones.high, carry = twos.low & ones.high;
    const V s2 = twos.high ^ carry, s3 = twos.high & carry;
    V byCount[9];
    for (int k = 0; k < 9; ++k) byCount[k] = rule.born[k] ^ (rule.change[k] & cell);
    store(next, lookUp(byCount, ones.low, s1, s2, s3));
}

// Eight words a block whatever the vector: a ring is whole blocks of 512 cells.
template <class V>
KESH_LANES_INLINE void stepWords(const SlicedRule& slicedRule, const uint64_t* ring, uint64_t* next, int words) {
    const SplatRule<V> rule = splatRule<V>(slicedRule);
    constexpr int W = wordsOf<V>;
    auto block = [&](const uint64_t* at, uint64_t* to) {
        for (int j = 0; j < LANES; j += W) stepBlock(rule, at + j, to + j);
    };
    // The first and last blocks read across the ring's wrap-around, from a copy of their words.
    auto wrapped = [&](int k) {
        uint64_t around[LANES + 2];
        for (int j = 0; j < LANES + 2; ++j) around[j] = ring[(k - 1 + j + words) % words];
        block(around + 1, next + k);
    };
    wrapped(0);
    for (int k = LANES; k < words - LANES; k += LANES) block(ring + k, next + k);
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

// AVX2 on its own 256-bit registers, four words at a time: the eight-word body spills there.
#if defined(__x86_64__) && defined(__GNUC__)
static void slicedStepBaseline(const SlicedRule& rule, const uint64_t* ring, uint64_t* next, int words) {
    stepWords<Lanes>(rule, ring, next, words);
}
__attribute__((target("avx2"))) static void slicedStepAvx2(const SlicedRule& rule, const uint64_t* ring, uint64_t* next,
                                                           int words) {
    stepWords<Lanes4>(rule, ring, next, words);
}
__attribute__((target("avx512f,avx512bw"))) static void slicedStepAvx512(const SlicedRule& rule, const uint64_t* ring,
                                                                        uint64_t* next, int words) {
    stepWords<Lanes>(rule, ring, next, words);
}

void slicedStep(const SlicedRule& rule, const uint64_t* ring, uint64_t* next, int words) {
    switch (kernelWidth()) {
        case KernelWidth::Avx512:
            return slicedStepAvx512(rule, ring, next, words);
        case KernelWidth::Avx2:
            return slicedStepAvx2(rule, ring, next, words);
        case KernelWidth::Baseline:
            break;
    }
    slicedStepBaseline(rule, ring, next, words);
}
#else
void slicedStep(const SlicedRule& rule, const uint64_t* ring, uint64_t* next, int words) {
    stepWords<Lanes>(rule, ring, next, words);
}
#endif

}  // namespace kesh
