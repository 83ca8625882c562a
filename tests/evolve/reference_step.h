#pragma once
// The generation step computed the long way, cell by cell, as a yardstick for the fast one.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "evolve/generation.h"
#include "state/session.h"

namespace kesh::test {

// A cell reads as 1 only when it holds 1; the unknown 2 reads as 0.
inline int bit(uint8_t cell) { return cell == 1 ? 1 : 0; }

struct Neighbour {
    int dx, dy, dz, dw;
};

// The nine cells of each lattice geometry, bit 8 first, as offsets of lattice coordinates.
inline std::array<Neighbour, 9> latticeNeighbours(int dn) {
    switch (dn) {
        case 2:
            return {{{-1, 1, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0},
                     {-1, -1, 0, 0}, {0, -1, 0, 0}, {1, -1, 0, 0}}};
        case 3:
            return {{{1, 1, 1, 0}, {1, 1, -1, 0}, {1, -1, 1, 0}, {1, -1, -1, 0}, {-1, 1, 1, 0}, {-1, 1, -1, 0},
                     {-1, -1, 1, 0}, {-1, -1, -1, 0}, {0, 0, 0, 0}}};
        case 4:
            return {{{-1, 0, 0, 0}, {1, 0, 0, 0}, {0, -1, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 1, 0},
                     {0, 0, 0, -1}, {0, 0, 0, 1}, {0, 0, 0, 0}}};
        default:  // 7
            return {{{0, -2, 0, 0}, {0, 2, 0, 0}, {0, -1, 0, 0}, {0, 1, 0, 0}, {-2, 0, 0, 0}, {2, 0, 0, 0},
                     {-1, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}}};
    }
}

// Ring index of the neighbour of cell i at offset o in lattice geometry dn.
inline int latticeNeighbour(int dn, int i, Neighbour o) {
    switch (dn) {
        case 3: return index3d(i % 32 + o.dx, i / 32 % 32 + o.dy, i / 1024 + o.dz);
        case 4: return index4d(i % 16 + o.dx, i / 16 % 8 + o.dy, i / 128 % 16 + o.dz, i / 2048 + o.dw);
        default: return index2d(i % 128 + o.dx, i / 128 + o.dy);
    }
}

// next[i] for the first n cells read as a ring.
inline std::vector<uint8_t> referenceRing(const ProgramState& s, int n) {
    std::vector<uint8_t> next(n);
    for (int i = 0; i < n; ++i) {
        int index = 0;
        for (int d = -4; d <= 4; ++d) index = 2 * index + bit(s.cells[((i + d) % n + n) % n]);
        next[i] = s.ruleTable[index];
    }
    return next;
}

inline std::vector<uint8_t> referenceLattice(const ProgramState& s, int dn) {
    std::vector<uint8_t> next(RING_SIZE);
    const auto neighbours = latticeNeighbours(dn);
    for (int i = 0; i < RING_SIZE; ++i) {
        int index = 0;
        for (const Neighbour& o : neighbours) index = 2 * index + bit(s.cells[latticeNeighbour(dn, i, o)]);
        next[i] = s.ruleTable[index];
    }
    return next;
}

// The write-back of scheme co as its blocks and exchanges read, position by position.
inline std::vector<uint8_t> referenceWriteBack(std::vector<uint8_t> cells, const std::vector<uint8_t>& next, int co) {
    const int n = static_cast<int>(next.size());
    if (co == 1) {
        for (int i = 0; i < n; ++i) cells[i] = next[i];
        return cells;
    }
    static const struct {
        int m, b, g;
        std::vector<std::pair<int, int>> exchanges;
    } schemes[] = {{7, 1, 0, {}},
                   {0, 0, 0, {}},
                   {7, 2, 0, {}},
                   {7, 3, 0, {}},
                   {7, 4, 0, {}},
                   {11, 2, 8, {{0, 2}, {1, 4}, {3, 5}}},
                   {11, 2, 16, {{0, 2}, {1, 4}, {3, 5}, {8, 10}, {9, 15}, {11, 13}, {12, 14}}}};
    if (co < 0 || co > 6) return cells;
    const auto& scheme = schemes[co];
    for (int i = 0; i < n; i += scheme.b)
        for (int j = 0; j < scheme.b; ++j)
            if (i + j < n) cells[i + j] = next[(scheme.m * i + j) % n];
    for (int g = 0; scheme.g && g < n; g += scheme.g)
        for (auto [a, b] : scheme.exchanges) std::swap(cells[(g + a) % n], cells[(g + b) % n]);
    return cells;
}

}  // namespace kesh::test
