#include "evolve/write_back.h"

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
    int g = 0;
    for (; g + G <= n; g += G)
        for (const Exchange& e : exchanges) std::swap(cells[g + e.first], cells[g + e.second]);
    // A last group cut by the end of the ring reaches round to its start.
    for (; g < n; g += G)
        for (const Exchange& e : exchanges) std::swap(cells[wrap(g + e.first, n)], cells[wrap(g + e.second, n)]);
}

}  // namespace

void writeBack(uint8_t* cells, const uint8_t* next, int n, int co) {
    switch (co) {
        case 0: copyBlocks<1>(cells, next, n, 7); break;
        case 1: std::memcpy(cells, next, static_cast<size_t>(n)); break;
        case 2: copyBlocks<2>(cells, next, n, 7); break;
        case 3: copyBlocks<3>(cells, next, n, 7); break;
        case 4: copyBlocks<4>(cells, next, n, 7); break;
        case 5:
            copyBlocks<2>(cells, next, n, 11);
            exchangeInGroups<8>(cells, n, EIGHT_GROUP);
            break;
        case 6:
            copyBlocks<2>(cells, next, n, 11);
            exchangeInGroups<16>(cells, n, SIXTEEN_GROUP);
            break;
        default: break;  // the new generation stays in next only
    }
}

}  // namespace kesh
