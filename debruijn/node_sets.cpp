#include "debruijn/node_sets.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kesh::debruijn {

namespace {

size_t hashOf(const NodeSet& s) {
    uint64_t h = 0x9E3779B97F4A7C15u;
    for (uint64_t w : s) h = (h ^ w) * 0xBF58476D1CE4E5B9u, h ^= h >> 31;
    return static_cast<size_t>(h);
}

bool same(const NodeSet& a, const NodeSet& b) {
    return ((a[0] ^ b[0]) | (a[1] ^ b[1]) | (a[2] ^ b[2]) | (a[3] ^ b[3])) == 0;
}

// Bit j of word i becomes bit i of word j: the 32 x 32 corners swapped, then the 16 x 16
// corners of each quarter, and so on.
void transpose(std::array<uint64_t, 64>& a) {
    uint64_t mask = 0x00000000FFFFFFFFu;
    for (int j = 32; j != 0; j >>= 1, mask ^= mask << j)
        for (int k = 0; k < 64; k = ((k | j) + 1) & ~j) {
            const uint64_t t = ((a[k] >> j) ^ a[k | j]) & mask;
            a[k | j] ^= t;
            a[k] ^= t << j;
        }
}

constexpr size_t ROWS = BASE_NODES;

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define KESH_AVX2_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KESH_AVX2_CLONES
#endif

// Four words at once: one AVX2 register, or two SSE2 ones; no vector crosses a call.
#pragma GCC diagnostic ignored "-Wpsabi"
using Row = uint64_t __attribute__((vector_size(32)));

// The first set of the blocks with no node of those in `order` (count a multiple of four).
KESH_AVX2_CLONES uint32_t firstDisjoint(const uint64_t* rows, const uint64_t* past, size_t blocks,
                                        const uint8_t* order, int count) {
    const auto load = [](const uint64_t* at) {
        Row r;
        std::memcpy(&r, at, sizeof r);
        return r;
    };
    for (size_t b = 0; b < blocks; ++b) {
        const uint64_t* block = rows + b * ROWS * 4;
        Row taken = load(past + 4 * b);
        bool full = false;
        for (int k = 0; k < count && !full; k += 4) {
            taken |= (load(block + 4 * order[k]) | load(block + 4 * order[k + 1])) |
                     (load(block + 4 * order[k + 2]) | load(block + 4 * order[k + 3]));
            full = (taken[0] & taken[1] & taken[2] & taken[3]) == ~uint64_t{0};
        }
        if (full) continue;
        for (int w = 0; w < 4; ++w)
            if (taken[w] != ~uint64_t{0})
                return static_cast<uint32_t>(b * DisjointFinder::BLOCK + 64 * static_cast<size_t>(w) +
                                             static_cast<size_t>(__builtin_ctzll(~taken[w])));
    }
    return UINT32_MAX;
}

}  // namespace

NodeSetIndex::NodeSetIndex(size_t expected) : slots_(std::bit_ceil(2 * expected + 2), 0) { sets_.reserve(expected); }

std::pair<uint32_t, bool> NodeSetIndex::add(const NodeSet& set) {
    if (2 * (sets_.size() + 1) > slots_.size()) {
        std::vector<uint32_t> larger(2 * slots_.size(), 0);
        for (uint32_t i = 0; i < sets_.size(); ++i) {
            size_t at = hashOf(sets_[i]) & (larger.size() - 1);
            while (larger[at] != 0) at = (at + 1) & (larger.size() - 1);
            larger[at] = i + 1;
        }
        slots_.swap(larger);
    }
    size_t at = hashOf(set) & (slots_.size() - 1);
    for (; slots_[at] != 0; at = (at + 1) & (slots_.size() - 1))
        if (same(sets_[slots_[at] - 1], set)) return {slots_[at] - 1, false};
    sets_.push_back(set);
    slots_[at] = static_cast<uint32_t>(sets_.size());
    return {static_cast<uint32_t>(sets_.size() - 1), true};
}

DisjointFinder::DisjointFinder(const std::vector<NodeSet>& right)
    : count_(right.size()), blocks_((right.size() + BLOCK - 1) / BLOCK), rows_(blocks_ * (ROWS + 1) * 4, 0) {
    // Which of each 64 sets hold each node: 64 x 64 bits of sets by nodes, transposed.
    for (size_t w = 0; w < 4 * blocks_; ++w)
        for (size_t q = 0; q < NodeSet{}.size(); ++q) {
            std::array<uint64_t, 64> bits{};
            for (size_t j = 0; j < 64 && 64 * w + j < right.size(); ++j) bits[j] = right[64 * w + j][q];
            transpose(bits);
            for (size_t i = 0; i < 64; ++i) rows_[((w / 4) * ROWS + 64 * q + i) * 4 + w % 4] = bits[i];
        }
    uint64_t* past = rows_.data() + blocks_ * ROWS * 4;
    for (size_t w = 0; w < 4 * blocks_; ++w) {
        const size_t first = 64 * w;
        past[w] = first >= right.size() ? ~uint64_t{0} : right.size() - first >= 64 ? 0 : ~uint64_t{0} << (right.size() - first);
    }
}

namespace {

// The places of the ones of each byte, lowest first, one a byte of the word, and how many.
struct BytePlaces {
    std::array<uint64_t, 256> at{};
    std::array<uint8_t, 256> count{};
    constexpr BytePlaces() {
        for (int b = 0; b < 256; ++b)
            for (int k = 0; k < 8; ++k)
                if ((b >> k) & 1) at[b] |= static_cast<uint64_t>(k) << (8 * count[b]++);
    }
};
constexpr BytePlaces BYTE_PLACES;

}  // namespace

NodeList nodeList(const NodeSet& set) {
    // A byte at a time and without a branch on its bits: all eight places are written, and the
    // count moves on by the ones among them.
    NodeList list;  // every place is written before it is read
    for (size_t byte = 0; byte < 32; ++byte) {
        const unsigned b = (set[byte / 8] >> (8 * (byte % 8))) & 0xFF;
        const uint64_t places = BYTE_PLACES.at[b] + 0x0101010101010101u * (8 * byte);
        std::memcpy(&list.nodes[static_cast<size_t>(list.count)], &places, sizeof places);
        list.count += BYTE_PLACES.count[b];
    }
    // The last node again changes no union.
    for (int k = list.count; k % 4 && k > 0; ++k) list.nodes[static_cast<size_t>(k)] = list.nodes[static_cast<size_t>(k - 1)];
    return list;
}

uint32_t DisjointFinder::find(const NodeList& left) const {
    if (left.count == 0) return count_ > 0 ? 0 : UINT32_MAX;
    return firstDisjoint(rows_.data(), rows_.data() + blocks_ * ROWS * 4, blocks_, left.nodes.data(), (left.count + 3) & ~3);
}

}  // namespace kesh::debruijn
