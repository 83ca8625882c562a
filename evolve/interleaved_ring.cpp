#include "evolve/interleaved_ring.h"

#include <bit>
#include <stdexcept>

namespace kesh {

namespace {

// Words a[r] of a 64 x 64 bit matrix (row r, column c in bit c) made its transpose: the
// off-diagonal halves swapped, then the quarters inside each half, and so on down to bits.
void transpose64(uint64_t (&a)[64]) {
    uint64_t mask = 0x00000000FFFFFFFFull;
    for (int j = 32; j != 0; j >>= 1, mask ^= mask << j)
        for (int k = 0; k < 64; k = ((k | j) + 1) & ~j) {
            const uint64_t t = ((a[k] >> j) ^ a[k | j]) & mask;
            a[k] ^= t << j;
            a[k | j] ^= t;
        }
}

// Both layouts see the ring as a 64 x W bit matrix, row b being cells b·W ... b·W + W - 1: the
// ordinary one keeps it row after row, the interleaved one column after column. With W a
// multiple of 64, its square blocks are words w·(W/64) + q of the one (w = 0 ... 63) and words
// 64q ... 64q + 63 of the other, each the other's transpose.
void transpose(const uint64_t* from, uint64_t* to, int words, bool toColumns) {
    const int stride = words / 64;
    for (int q = 0; q < stride; ++q) {
        uint64_t block[64];
        for (int k = 0; k < 64; ++k) block[k] = toColumns ? from[k * stride + q] : from[64 * q + k];
        transpose64(block);
        for (int k = 0; k < 64; ++k) (toColumns ? to[64 * q + k] : to[k * stride + q]) = block[k];
    }
}

}  // namespace

InterleavedRing::InterleavedRing(const BitRing& ring) {
    if (!interleaves(ring.length())) throw std::invalid_argument("an interleaved ring is whole blocks of 4096 cells");
    words_.assign(static_cast<size_t>(ring.wordCount() + 2 * REACH), 0);
    transpose(ring.data(), data(), ring.wordCount(), true);
    wrapAround();
}

void InterleavedRing::toRing(BitRing& ring) const {
    if (ring.length() != 64 * wordCount()) ring = BitRing(64 * wordCount());
    transpose(data(), ring.data(), wordCount(), false);
}

void InterleavedRing::wrapAround() {
    // Cell i - d of cell i = b·W + w, for w < d, is bit b - 1 of word W + w - d (bit 63 for
    // b = 0: around the ring); cell i + d, for w + d >= W, is bit b + 1 of word w + d - W.
    uint64_t* w = data();
    const int count = wordCount();
    for (int d = 1; d <= REACH; ++d) {
        w[-d] = std::rotl(w[count - d], 1);
        w[count - 1 + d] = std::rotr(w[d - 1], 1);
    }
}

}  // namespace kesh
