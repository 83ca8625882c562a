#include "research/bit_ring.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "rules/eight_cells.h"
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

void BitRing::toCells(uint8_t* cells) const {
    for (int i = 0; i < length_; ++i) cells[i] = cell(i) ? 1 : 0;
}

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

EightCellRule eightCellRuleOf(const RuleEntries& ruleTable) { return {eightCellTable(ruleTable)}; }

void stepRing(const EightCellRule& rule, const BitRing& ring, BitRing& next) {
    if (next.length() != ring.length()) next = BitRing(ring.length());
    const uint8_t* table = rule.next.data();
    for (int k = 0; k < ring.wordCount(); ++k) {
        // Cells 64k-4 ... 64k+59 and 64k+4 ... 64k+67: each eight-cell group's sixteen-cell
        // window lies inside one of the two.
        const uint64_t low = ring.wordAt(64 * int64_t{k} - 4);
        const uint64_t high = ring.wordAt(64 * int64_t{k} + 4);
        uint64_t out = 0;
        for (unsigned q = 0; q < 7; ++q) out |= static_cast<uint64_t>(table[(low >> (8 * q)) & 0xFFFF]) << (8 * q);
        out |= static_cast<uint64_t>(table[high >> 48]) << 56;
        next.setWord(k, out);
    }
}

RingCensus ringCensus(const BitRing& ring) {
    int ones = 0, both = 0;
    for (int k = 0; k < ring.wordCount(); ++k) {
        ones += std::popcount(ring.word(k));
        both += std::popcount(ring.word(k) & ring.wordAt(64 * int64_t{k} + 1));
    }
    // Around a ring every 1 starts one pair and ends one, so pairs 10 and 01 are equally many.
    const int n = ring.length();
    RingCensus census;
    census.count = {n - ones, ones};
    census.pair[1][1] = both;
    census.pair[1][0] = ones - both;
    census.pair[0][1] = ones - both;
    census.pair[0][0] = n - ones - (ones - both);
    return census;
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
    hist.fill(0);
    for (int k = 0; k < ring.wordCount(); ++k) {
        // A bit-sliced counter of the nine cells over each centre: s0 ... s3, bit 3 the highest.
        uint64_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        for (int d = -4; d <= 4; ++d) {
            const uint64_t x = ring.wordAt(64 * int64_t{k} + d);
            const uint64_t c0 = s0 & x;
            s0 ^= x;
            const uint64_t c1 = s1 & c0;
            s1 ^= c0;
            const uint64_t c2 = s2 & c1;
            s2 ^= c1;
            s3 |= c2;
        }
        const uint64_t centres = lowBits(ring.length() - 64 * k);
        for (int sum = 0; sum < WINDOW_SUM_BINS; ++sum) {
            const uint64_t m = (sum & 1 ? s0 : ~s0) & (sum & 2 ? s1 : ~s1) & (sum & 4 ? s2 : ~s2) & (sum & 8 ? s3 : ~s3);
            hist[sum] += static_cast<uint32_t>(std::popcount(m & centres));
        }
    }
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
