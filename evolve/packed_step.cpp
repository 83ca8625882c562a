#include "evolve/packed_step.h"

#include <utility>

#include "evolve/interleaved_ring.h"
#include "evolve/kernel_choice.h"
#include "rules/eight_cells.h"

namespace kesh {

namespace {

// One generation of a ring of `words` whole 64-cell words by the table; `next` must not be `ring`.
void tableStepWords(const PackedRule& rule, const uint64_t* ring, uint64_t* next, int words) {
    const uint8_t* table = rule.eightCells.data();
    uint64_t before = ring[words - 1];
    uint64_t cur = ring[0];
    for (int k = 0; k < words; ++k) {
        const uint64_t after = k + 1 < words ? ring[k + 1] : ring[0];
        next[k] = tableWord(table, cur << 4 | before >> 60, cur >> 4 | after << 60);
        before = cur;
        cur = after;
    }
}

}  // namespace

PackedRule packedRuleOf(const RuleEntries& ruleTable) { return {eightCellTable(ruleTable), slicedRuleOf(ruleTable)}; }

bool slicedStepTaken(const PackedRule& rule, int length) {
    // Without AVX2 the sliced step is slower than the table's (in WebAssembly too, 128-bit
    // SIMD and all: bench/web/compare_step.py).
    return rule.sliced && length % 512 == 0 && kernelWidth() != KernelWidth::Baseline;
}

void stepRing(const PackedRule& rule, const BitRing& ring, BitRing& next) {
    if (!slicedStepTaken(rule, ring.length())) return tableStepRing(rule, ring, next);
    if (next.length() != ring.length()) next = BitRing(ring.length());
    slicedStep(*rule.sliced, ring.data(), next.data(), ring.wordCount());
}

void advanceRing(const PackedRule& rule, BitRing& ring, int generations) {
    // Into the interleaved layout and back costs about what twenty generations in it save
    // (bench/sliced_step.cpp): a shorter stretch keeps the ordinary layout.
    constexpr int INTERLEAVED_STRETCH = 32;
    if (generations >= INTERLEAVED_STRETCH && slicedStepTaken(rule, ring.length()) &&
        InterleavedRing::interleaves(ring.length())) {
        InterleavedRing interleaved(ring), next = interleaved;
        for (int g = 0; g < generations; ++g) {
            slicedStep(*rule.sliced, interleaved, next);
            std::swap(interleaved, next);
        }
        return interleaved.toRing(ring);
    }
    BitRing next(ring.length());
    for (int g = 0; g < generations; ++g) {
        stepRing(rule, ring, next);
        std::swap(ring, next);
    }
}

void tableStepRing(const PackedRule& rule, const BitRing& ring, BitRing& next) {
    if (next.length() != ring.length()) next = BitRing(ring.length());
    const int words = ring.wordCount();
    if (ring.length() % 64 == 0) return tableStepWords(rule, ring.data(), next.data(), words);
    for (int k = 0; k < words; ++k)
        next.setWord(k, tableWord(rule.eightCells.data(), ring.wordAt(64 * int64_t{k} - 4), ring.wordAt(64 * int64_t{k} + 4)));
}

}  // namespace kesh
