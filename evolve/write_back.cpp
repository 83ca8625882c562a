#include "evolve/write_back.h"

#include <array>
#include <cstring>
#include <utility>

namespace kesh {

namespace {

struct Exchange {
    int first, second;
};

constexpr Exchange EIGHT_GROUP[] = {{0, 2}, {1, 4}, {3, 5}};
constexpr Exchange SIXTEEN_GROUP[] = {{0, 2}, {1, 4}, {3, 5}, {8, 10}, {9, 15}, {11, 13}, {12, 14}};

inline int wrap(int position, int n) { return position < n ? position : position % n; }

// cells[i + j] = next[(m*i + j) mod n] for the blocks i = 0, B, 2B, ... and j < B; a block
// stops at the end of the ring. The source m*i mod n is carried from block to block.
template <int B>
void copyBlocks(uint8_t* cells, const uint8_t* next, int n, int m) {
    const int whole = n - n % B;
    int i = 0;
    if ((n & (n - 1)) == 0) {
        // A ring of 2^k cells (every caller's): the modulo is a mask.
        const unsigned mask = static_cast<unsigned>(n - 1), step = static_cast<unsigned>(m * B);
        unsigned source = 0;
        for (; i < whole; i += B, source += step)
            for (int j = 0; j < B; ++j) cells[i + j] = next[(source + static_cast<unsigned>(j)) & mask];
    }
    const int sourceStep = (m * B) % n;
    int source = (m * i) % n;
    for (; i < n; i += B) {
        for (int j = 0; j < B && i + j < n; ++j) cells[i + j] = next[wrap(source + j, n)];
        source += sourceStep;
        if (source >= n) source -= n;
    }
}

template <int G, size_t N>
void exchangeInGroups(uint8_t* cells, int n, const Exchange (&exchanges)[N]) {
    for (int g = 0; g < n; g += G)
        for (const Exchange& e : exchanges) std::swap(cells[wrap(g + e.first, n)], cells[wrap(g + e.second, n)]);
}

// The exchanges of a group, done in their order on the positions themselves: position p of
// the group ends up holding what the copy put at position from[p].
template <int G, size_t N>
constexpr std::array<int, G> exchangedFrom(const Exchange (&exchanges)[N]) {
    std::array<int, G> from{};
    for (int p = 0; p < G; ++p) from[p] = p;
    for (const Exchange& e : exchanges) std::swap(from[e.first], from[e.second]);
    return from;
}

// Blocks of two cells from the multiplier m, then the exchanges in every group of G.
template <int G, const auto& EXCHANGES>
void copyPairsAndExchange(uint8_t* cells, const uint8_t* next, int n, int m) {
    if ((n & (n - 1)) == 0 && n % G == 0) {
        // Every group whole and the modulo a mask: each cell goes straight to the place the
        // exchanges would move it to, in one pass.
        static constexpr std::array<int, G> from = exchangedFrom<G>(EXCHANGES);
        const unsigned mask = static_cast<unsigned>(n - 1), um = static_cast<unsigned>(m);
        for (int g = 0; g < n; g += G)
            for (int p = 0; p < G; ++p) {
                const auto q = static_cast<unsigned>(g + from[p]);
                cells[g + p] = next[(um * (q & ~1u) + (q & 1u)) & mask];
            }
        return;
    }
    copyBlocks<2>(cells, next, n, m);
    exchangeInGroups<G>(cells, n, EXCHANGES);
}

}  // namespace

void writeBack(uint8_t* cells, const uint8_t* next, int n, int co) {
    switch (co) {
        case 0: copyBlocks<1>(cells, next, n, 7); break;
        case 1: std::memcpy(cells, next, static_cast<size_t>(n)); break;
        case 2: copyBlocks<2>(cells, next, n, 7); break;
        case 3: copyBlocks<3>(cells, next, n, 7); break;
        case 4: copyBlocks<4>(cells, next, n, 7); break;
        case 5: copyPairsAndExchange<8, EIGHT_GROUP>(cells, next, n, 11); break;
        case 6: copyPairsAndExchange<16, SIXTEEN_GROUP>(cells, next, n, 11); break;
        default: break;  // the new generation stays in next only
    }
}

}  // namespace kesh
