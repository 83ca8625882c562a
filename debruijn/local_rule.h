#pragma once
// The rule as a table of cell values over windows of cells, and its powers: the rule applied
// p times is a rule of radius 4p over windows of 8p + 1 cells. Pure: no screen, no keyboard.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "debruijn/progress.h"

namespace kesh::debruijn {

constexpr int BASE_RADIUS = 4;
constexpr int BASE_WINDOW = 2 * BASE_RADIUS + 1;
constexpr int BASE_NODES = 1 << (2 * BASE_RADIUS);  // blocks of eight cells
constexpr int BASE_LINKS = 1 << BASE_WINDOW;        // neighbourhoods of nine cells
// Powers above 3 would need tables of 2^33 windows.
constexpr int MAX_PERIOD = 3;

// The rule itself: entry i is the next state for neighbourhood index i (cell x-4 is bit 8).
using RuleTable = std::array<uint8_t, BASE_LINKS>;

// '1' gives 1, any other character 0.
RuleTable ruleTableOf(const std::array<char, BASE_LINKS>& ruleText);

// A rule of radius r over windows of 2r + 1 cells: the leftmost cell is the highest bit of a
// window, the centre is bit r. One bit per window.
class LocalRule {
public:
    explicit LocalRule(int radius);
    explicit LocalRule(const RuleTable& table);

    int radius() const { return radius_; }
    int windowCells() const { return 2 * radius_ + 1; }
    uint32_t windowCount() const { return uint32_t{1} << windowCells(); }
    int at(uint32_t window) const { return static_cast<int>((bits_[window >> 6] >> (window & 63)) & 1); }
    void set(uint32_t window, int value);
    // Windows 64i ... 64i + 63, window 64i + j in bit j.
    uint64_t word(uint32_t i) const { return bits_[i]; }
    void setWord(uint32_t i, uint64_t bits);

private:
    int radius_;
    std::vector<uint64_t> bits_;
};

// The rule applied p times (1 <= p <= MAX_PERIOD): radius 4p. The third power takes a tenth
// of a second or so, so it asks `progress` as it goes; nullopt when that stopped it.
std::optional<LocalRule> rulePower(const RuleTable& rule, int p, Progress& progress);
// The same to the end, for tests and batch use.
LocalRule rulePower(const RuleTable& rule, int p);

}  // namespace kesh::debruijn
