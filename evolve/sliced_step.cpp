#include "evolve/sliced_step.h"

#include <bit>

#include "evolve/live_cell.h"
#include "evolve/word_lanes.h"

namespace kesh {

namespace {

using namespace lanes;

// The rule's form spread over whole vectors once per ring, not once per block: the stores
// into the next ring might alias the rule, so the compiler would rebuild them every block.
template <class V>
struct SplatRule {
    V product[16], eight[2];
};

template <class V>
KESH_LANES_INLINE SplatRule<V> splatRule(const SlicedRule& form) {
    SplatRule<V> spread;
    for (int m = 0; m < 16; ++m) spread.product[m] = splat<V>(form.product[m]);
    for (int k = 0; k < 2; ++k) spread.eight[k] = splat<V>(form.eight[k]);
    return spread;
}

// The sum over the products m ... m + 2^(Bit+1) - 1 of the rule's form, bits Bit ... 0 taken
// one at a time: the low half's sum ^ (bits[Bit] & the high half's).
template <int Bit, int M, class V>
KESH_LANES_INLINE V nested(const V (&product)[16], const V (&bits)[4]) {
    if constexpr (Bit < 0)
        return product[M];
    else
        return nested<Bit - 1, M>(product, bits) ^ (bits[Bit] & nested<Bit - 1, M + (1 << Bit)>(product, bits));
}

// The next states of the cells `cell` whose neighbours i-4 ... i-1, i+1 ... i+4 are `n`.
template <class V>
KESH_LANES_INLINE V nextStates(const SplatRule<V>& rule, V cell, const V (&n)[8]) {
    const SumOf<V> a = fullAdd(n[0], n[1], n[2]), b = fullAdd(n[3], n[4], n[5]);
    const SumOf<V> c = halfAdd(n[6], n[7]);
    const SumOf<V> ones = fullAdd(a.low, b.low, c.low);
    const SumOf<V> twos = fullAdd(a.high, b.high, c.high);
    const V s1 = twos.low ^ ones.high, carry = twos.low & ones.high;
    const V s2 = twos.high ^ carry, s3 = twos.high & carry;  // the count is 8 s3 + 4 s2 + 2 s1 + ones.low
    const V bits[4] = {cell, ones.low, s1, s2};
    return nested<3, 0>(rule.product, bits) ^ (s3 & (rule.eight[0] ^ (cell & rule.eight[1])));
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
    store(next, nextStates(rule, cell, n));
}

// The same in the interleaved layout: the neighbours are the words at[-4] ... at[4] themselves.
template <class V>
KESH_LANES_INLINE void stepInterleavedBlock(const SplatRule<V>& rule, const uint64_t* at, uint64_t* next) {
    V n[8];
    for (int d = 1; d <= 4; ++d) {
        n[2 * d - 2] = load<V>(at - d);
        n[2 * d - 1] = load<V>(at + d);
    }
    store(next, nextStates(rule, load<V>(at), n));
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

template <class V>
KESH_LANES_INLINE void stepInterleavedWords(const SlicedRule& slicedRule, const uint64_t* ring, uint64_t* next,
                                            int words) {
    const SplatRule<V> rule = splatRule<V>(slicedRule);
    for (int k = 0; k < words; k += wordsOf<V>) stepInterleavedBlock(rule, ring + k, next + k);
}

// The loops of the two layouts, for the variants below to compile for each instruction set.
struct OrdinaryLayout {
    template <class V>
    KESH_LANES_INLINE static void steps(const SlicedRule& rule, const uint64_t* ring, uint64_t* next, int words) {
        stepWords<V>(rule, ring, next, words);
    }
};
struct InterleavedLayout {
    template <class V>
    KESH_LANES_INLINE static void steps(const SlicedRule& rule, const uint64_t* ring, uint64_t* next, int words) {
        stepInterleavedWords<V>(rule, ring, next, words);
    }
};

// AVX2 on its own 256-bit registers, four words at a time: the eight-word body spills there.
#if defined(__x86_64__) && defined(__GNUC__)
template <class Layout>
void stepsBaseline(const SlicedRule& rule, const uint64_t* ring, uint64_t* next, int words) {
    Layout::template steps<Lanes>(rule, ring, next, words);
}
template <class Layout>
__attribute__((target("avx2"))) void stepsAvx2(const SlicedRule& rule, const uint64_t* ring, uint64_t* next, int words) {
    Layout::template steps<Lanes4>(rule, ring, next, words);
}
template <class Layout>
__attribute__((target("avx512f,avx512bw"))) void stepsAvx512(const SlicedRule& rule, const uint64_t* ring, uint64_t* next,
                                                             int words) {
    Layout::template steps<Lanes>(rule, ring, next, words);
}

template <class Layout>
void steps(const SlicedRule& rule, const uint64_t* ring, uint64_t* next, int words) {
    switch (kernelWidth()) {
        case KernelWidth::Avx512:
            return stepsAvx512<Layout>(rule, ring, next, words);
        case KernelWidth::Avx2:
            return stepsAvx2<Layout>(rule, ring, next, words);
        case KernelWidth::Baseline:
            break;
    }
    stepsBaseline<Layout>(rule, ring, next, words);
}
#else
template <class Layout>
void steps(const SlicedRule& rule, const uint64_t* ring, uint64_t* next, int words) {
    Layout::template steps<Lanes>(rule, ring, next, words);
}
#endif

}  // namespace

std::optional<SlicedRule> slicedRuleOf(const RuleEntries& ruleTable) {
    constexpr int CENTRE = 1 << 4;  // the cell itself in a rule index; the neighbours are the other bits
    std::array<uint64_t, 9> born{}, live{};  // all ones where the next state is 1, by the count
    std::array<int, 18> seen;
    seen.fill(-1);
    for (int index = 0; index < RULE_SIZE; ++index) {
        const int neighbours = std::popcount(static_cast<unsigned>(index & ~CENTRE));
        const int slot = (index & CENTRE ? 9 : 0) + neighbours;
        const int next = liveBit(ruleTable[index]);
        if (seen[slot] >= 0 && seen[slot] != next) return std::nullopt;
        seen[slot] = next;
        (index & CENTRE ? live : born)[neighbours] = next ? ~uint64_t{0} : 0;
    }
    // The form's coefficients from the table of its sixteen values (the Moebius transform).
    SlicedRule rule;
    for (int m = 0; m < 16; ++m) rule.product[m] = (m & 1 ? live : born)[m >> 1];
    for (int bit = 1; bit < 16; bit <<= 1)
        for (int m = 0; m < 16; ++m)
            if (m & bit) rule.product[m] ^= rule.product[m ^ bit];
    rule.eight[0] = born[0] ^ born[8];
    rule.eight[1] = rule.eight[0] ^ live[0] ^ live[8];
    return rule;
}

void slicedStep(const SlicedRule& rule, const uint64_t* ring, uint64_t* next, int words) {
    steps<OrdinaryLayout>(rule, ring, next, words);
}

void slicedStep(const SlicedRule& rule, const InterleavedRing& ring, InterleavedRing& next) {
    steps<InterleavedLayout>(rule, ring.data(), next.data(), ring.wordCount());
    next.wrapAround();
}

}  // namespace kesh
