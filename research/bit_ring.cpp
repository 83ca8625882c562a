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

uint64_t lowBits(int count) { return count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1; }

}  // namespace

BitRing::BitRing(int length) : length_(length), words_(static_cast<size_t>((length + 63) / 64), 0) {}

BitRing::BitRing(const uint8_t* cells, int length) : BitRing(length) {
    for (int i = 0; i < length; ++i)
        if (cells[i] == 1) flip(i);
}

void BitRing::toCells(uint8_t* cells) const { unpackCells(words_.data(), length_, cells); }

void BitRing::setWord(int k, uint64_t bits) {
    words_[k] = k + 1 == wordCount() ? bits & lowBits(length_ - 64 * k) : bits;
}

uint64_t BitRing::wrappedWordAt(int64_t first) const {
    auto c = static_cast<int>(((first % length_) + length_) % length_);
    if (c + 64 <= length_) return bitsFrom(c, 64);
    // Around the end of the ring, as many times as a short ring needs.
    uint64_t bits = 0;
    for (int got = 0; got < 64; c = 0) {
        const int count = std::min(64 - got, length_ - c);
        bits |= bitsFrom(c, count) << got;
        got += count;
    }
    return bits;
}

int BitRing::ones() const {
    int total = 0;
    for (uint64_t w : words_) total += std::popcount(w);
    return total;
}

bool slicedStepTaken(const PackedRule& rule, int length) {
    // Without AVX2 the sliced step is slower than the table's.
    return rule.sliced && length % 512 == 0 && kernelWidth() != KernelWidth::Baseline;
}

void stepRing(const PackedRule& rule, const BitRing& ring, BitRing& next) {
    if (next.length() != ring.length()) next = BitRing(ring.length());
    const int words = ring.wordCount();
    const bool wholeWords = ring.length() % 64 == 0;
    if (slicedStepTaken(rule, ring.length())) return slicedStep(*rule.sliced, ring.data(), next.data(), words);
    const uint8_t* table = rule.eightCells.data();
    for (int k = 0; k < words; ++k) {
        // Cells 64k-4 ... 64k+59 and 64k+4 ... 64k+67: each eight-cell group's sixteen-cell
        // window lies inside one of the two.
        uint64_t low, high;
        if (wholeWords) {
            const uint64_t before = ring.word((k + words - 1) % words), cur = ring.word(k),
                           after = ring.word((k + 1) % words);
            low = cur << 4 | before >> 60;
            high = cur >> 4 | after << 60;
        } else {
            low = ring.wordAt(64 * int64_t{k} - 4);
            high = ring.wordAt(64 * int64_t{k} + 4);
        }
        uint64_t out = 0;
        for (unsigned q = 0; q < 7; ++q) out |= static_cast<uint64_t>(table[(low >> (8 * q)) & 0xFFFF]) << (8 * q);
        out |= static_cast<uint64_t>(table[high >> 48]) << 56;
        next.setWord(k, out);
    }
}

RingCensus ringCensus(const BitRing& ring) {
    // Every cell of a bit ring is 0 or 1.
    thread_local std::vector<uint64_t> known;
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
    // Counted as the windows read, x-4 in bit 0, then put in the rule's order.
    std::array<uint32_t, RULE_SIZE> windows{};
    for (int k = 0; k < ring.wordCount(); ++k) {
        const uint64_t low = ring.wordAt(64 * int64_t{k} - 4);   // cell 64k+j's window: bits j ... j+8
        const uint64_t high = ring.wordAt(64 * int64_t{k} + 4);  // and bits j-8 ... j for j >= 56
        const int cells = std::min(64, ring.length() - 64 * k);
        for (int j = 0; j < std::min(cells, 56); ++j) ++windows[(low >> j) & 511];
        for (int j = 56; j < cells; ++j) ++windows[(high >> (j - 8)) & 511];
    }
    for (int w = 0; w < RULE_SIZE; ++w) hist[mirrorIndex(w)] = windows[w];
}

}  // namespace kesh::research
