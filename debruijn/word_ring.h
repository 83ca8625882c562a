#pragma once
// Rings of a few dozen cells packed in one machine word, cell k in bit k, stepped eight cells
// at a time through a table made from the rule. Pure: no screen, no keyboard.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "debruijn/local_rule.h"

namespace kesh::debruijn {

// Longest ring one word holds together with the eight cells that wrap round it.
constexpr int MAX_PACKED_RING = 56;

class WordRingRule {
public:
    explicit WordRingRule(const RuleTable& rule);

    // One generation of the ring of n cells (1 <= n <= MAX_PACKED_RING), positions modulo n.
    uint64_t step(uint64_t x, int n) const {
        const uint64_t wrapped = n >= 4 ? ((x >> (n - 4)) & 15) | x << 4 | (x & 15) << (n + 4) : shortRing(x, n);
        uint64_t y = 0;
        for (int j = 0; j < n; j += 8) y |= uint64_t{eight_[(wrapped >> j) & 0xFFFF]} << j;
        return y & ((uint64_t{1} << n) - 1);
    }
    uint64_t steps(uint64_t x, int n, int generations) const {
        for (int g = 0; g < generations; ++g) x = step(x, n);
        return x;
    }

private:
    // Cells -4 ... n+3 of a ring of fewer than four cells, cell -4 in bit 0.
    static uint64_t shortRing(uint64_t x, int n);

    // The rule eight cells at a time (rules/eight_cells.h).
    std::vector<uint8_t> eight_;
};

// The ring of n cells as a word, cell k in bit k (cells hold 0 or 1), and back.
inline uint64_t packedCells(const std::vector<uint8_t>& cells) {
    uint64_t x = 0;
    for (size_t k = 0; k < cells.size(); ++k) x |= uint64_t{cells[k] & 1u} << k;
    return x;
}
inline std::vector<uint8_t> ringCells(uint64_t x, int n) {
    std::vector<uint8_t> cells(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) cells[k] = (x >> k) & 1;
    return cells;
}

// Cell j of the result is cell j + s of the ring of n cells (the ring moved s cells left).
inline uint64_t rotateRing(uint64_t x, int n, int s) {
    s = ((s % n) + n) % n;
    if (s == 0) return x;
    return ((x >> s) | (x << (n - s))) & ((uint64_t{1} << n) - 1);
}

}  // namespace kesh::debruijn
