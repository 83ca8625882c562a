#include "evolve/bit_ring.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "evolve/cell_packing.h"
#include "evolve/kernel_choice.h"

namespace kesh {

namespace {

uint64_t lowBits(int count) { return count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1; }

}  // namespace

BitRing::BitRing(int length) : length_(length), words_(static_cast<size_t>((length + 63) / 64), 0) {}

BitRing::BitRing(const uint8_t* cells, int length) : length_(length) {
    std::vector<uint64_t> known;  // every cell of a bit ring is 0 or 1: an unknown one reads as 0
    packCells(cells, length, words_, known);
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

KESH_POPCOUNT_CLONES int BitRing::ones() const {
    int total = 0;
    for (uint64_t w : words_) total += std::popcount(w);
    return total;
}

}  // namespace kesh
