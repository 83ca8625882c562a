#include "research/bit_ring.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "evolve/cell_packing.h"
#include "evolve/kernel_choice.h"
#include "measure/cell_bits.h"
#include "research/sliced_step.h"
#include "rules/rule_conversions.h"

namespace kesh::research {

namespace {

// Shifting a 64-bit value by 64 is undefined, hence the separate case for a full word.
uint64_t lowBits(int count) { return count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1; }

}  // namespace

BitRing::BitRing(int length) : length_(length), words_(static_cast<size_t>((length + 63) / 64), 0) {}

BitRing::BitRing(const uint8_t* cells, int length) : length_(length) {
    std::vector<uint64_t> known;  // every cell of a bit ring is 0 or 1: an unknown one reads as 0
    packCells(cells, length, words_, known);
}

void BitRing::toCells(uint8_t* cells) const { unpackCells(words_.data(), length_, cells); }

void BitRing::setWord(int k, uint64_t bits) {
    // A ring of 100 cells has two words, and the second keeps 100 - 64 = 36 bits.
    words_[k] = k + 1 == wordCount() ? bits & lowBits(length_ - 64 * k) : bits;
}

uint64_t BitRing::wrappedWordAt(int64_t first) const {
    // % keeps the sign of `first`, so the length is added and the remainder taken again: -4 on a
    // ring of 100 gives -4, then 96.
    auto c = static_cast<int>(((first % length_) + length_) % length_);
    if (c + 64 <= length_) return bitsFrom(c, 64);
    // Around the end of the ring, as many times as a short ring needs.
    uint64_t bits = 0;
    // Each pass after the first starts at cell 0. On a ring of 9 with c = 5 the pieces are 4
    // cells, six times 9, then 6, which makes 64.
    for (int got = 0; got < 64; c = 0) {
        const int count = std::min(64 - got, length_ - c);
        bits |= bitsFrom(c, count) << got;
        got += count;
    }
    return bits;
}

KESH_POPCOUNT_CLONES int BitRing::ones() const {
    int total = 0;
    for (uint64_t w : words_) total += std::popcount(w);
    return total;
}

void stepRing(const PackedRule& rule, const BitRing& ring, BitRing& next) {
    if (next.length() != ring.length()) next = BitRing(ring.length());
    const int words = ring.wordCount();
    if (slicedStepTaken(rule, ring.length())) return slicedStep(*rule.sliced, ring.data(), next.data(), words);
    // Every word is full at such a length, so there are no spare bits to clear.
    if (ring.length() % 64 == 0) return tableStepWords(rule, ring.data(), next.data(), words);
    // The new cells of word k depend on the 72 cells 64k-4 ... 64k+67, more than one word holds,
    // so two reads eight cells apart cover them. setWord clears what falls past the end.
    for (int k = 0; k < words; ++k)
        next.setWord(k, tableWord(rule.eightCells.data(), ring.wordAt(64 * int64_t{k} - 4), ring.wordAt(64 * int64_t{k} + 4)));
}

RingCensus ringCensus(const BitRing& ring) {
    // Every cell of a bit ring is 0 or 1.
    thread_local std::vector<uint64_t> known;
    // The buffer is reused between calls, so it is refilled each time, and its last word is then
    // cut to the cells that exist.
    known.assign(static_cast<size_t>(ring.wordCount()), ~uint64_t{0});
    known.back() = lowBits(ring.length() - 64 * (ring.wordCount() - 1));
    return censusOfBits(ring.data(), known.data(), ring.length());
}

CensusFrequencies ringFrequencies(const RingCensus& census, int length) {
    CensusFrequencies f;
    const double scale = 1.0 / length;
    for (int a = 0; a < 2; ++a) {
        f.single[a] = census.count[a] * scale;
        for (int b = 0; b < 2; ++b) f.pair[a][b] = census.pair[a][b] * scale;
    }
    return f;
}

void ringWindowSums(const BitRing& ring, std::array<uint32_t, WINDOW_SUM_BINS>& hist) {
    windowSumsOfBits(ring.data(), ring.length(), hist);
}

void neighbourhoodCounts(const BitRing& ring, std::array<uint32_t, RULE_SIZE>& hist) {
    // Counted as the windows read, x-4 in bit 0, then put in the rule's order. A whole word's
    // cells are counted in pairs: the ten cells x-4 ... x+5 hold the windows of x (their low
    // nine) and of x+1 (their high nine), so half as many increments. Two tallies taken in
    // turn: a uniform background hits one pair again and again, and one tally would wait on its
    // own last increment each time.
    std::array<std::array<uint32_t, 1024>, 2> pairs{};
    std::array<uint32_t, RULE_SIZE> windows{};
    for (int k = 0; k < ring.wordCount(); ++k) {
        const uint64_t low = ring.wordAt(64 * int64_t{k} - 4);   // cell 64k+j's window: bits j ... j+8
        const uint64_t high = ring.wordAt(64 * int64_t{k} + 4);  // and bits j-8 ... j for j >= 56
        const int cells = std::min(64, ring.length() - 64 * k);
        if (cells == 64) {
            for (int j = 0; j < 56; j += 4) {
                ++pairs[0][(low >> j) & 1023];
                ++pairs[1][(low >> (j + 2)) & 1023];
            }
            for (int j = 56; j < 64; j += 4) {
                ++pairs[0][(high >> (j - 8)) & 1023];
                ++pairs[1][(high >> (j - 6)) & 1023];
            }
            continue;
        }
        for (int j = 0; j < std::min(cells, 56); ++j) ++windows[(low >> j) & 511];
        for (int j = 56; j < cells; ++j) ++windows[(high >> (j - 8)) & 511];
    }
    for (int w = 0; w < RULE_SIZE; ++w) {
        const uint32_t first = pairs[0][w] + pairs[1][w] + pairs[0][w + 512] + pairs[1][w + 512];
        const uint32_t second = pairs[0][2 * w] + pairs[1][2 * w] + pairs[0][2 * w + 1] + pairs[1][2 * w + 1];
        windows[w] += first + second;
    }
    for (int w = 0; w < RULE_SIZE; ++w) hist[mirrorIndex(w)] = windows[w];
}

}  // namespace kesh::research
