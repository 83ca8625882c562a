#pragma once
// The conversions between the forms of a rule, on plain arrays: no program state, no screen.
// The rule editors, the main loop's commands and the file readers all go through these.
//
// Neighbourhood index: cell x-4 is bit 8, the centre bit 4, cell x+4 bit 0. Entry i of the
// complete rule is '0' or '1', the next state for index i; the rule number has entry i as bit i.
#include <array>
#include <bit>
#include <cstdint>

namespace kesh {

using RuleDigits = std::array<char, 512>;
// Row 0 (born) for centre 0, row 1 (live) for centre 1; column = 1s among the other eight.
using BornLiveRows = std::array<std::array<char, 9>, 2>;
// Entry k for k 1s among all nine cells.
using TotalDigits = std::array<char, 10>;

// The four stored born/live rules, each a born row of nine followed by a live row of nine.
inline constexpr char STORED_RULES[] =
    "000101100011010010110100110010111000101100110100101101001100101100001001";
constexpr int STORED_RULE_COUNT = 4;

constexpr int CENTRE_BIT = 4;

// Number of 1s among the nine cells of an index, from a table: whatever the processor, as
// fast as its popcount instruction in the loops over all 512 entries.
inline constexpr std::array<uint8_t, 512> NINE_CELL_ONES = [] {
    std::array<uint8_t, 512> ones{};
    for (unsigned i = 0; i < 512; ++i) ones[i] = static_cast<uint8_t>(std::popcount(i));
    return ones;
}();
inline int cellOnes(int index) { return NINE_CELL_ONES[index & 0x1FF]; }

// Number of 1s among the eight cells other than the centre.
inline int outerCount(int index) { return cellOnes(index & ~(1 << CENTRE_BIT)); }

// The index whose nine bits are those of `index` in reverse order.
inline int mirrorIndex(int index) {
    int mirrored = 0;
    for (int bit = 0; bit < 9; ++bit)
        if (index & (1 << bit)) mirrored |= 1 << (8 - bit);
    return mirrored;
}

// Stored rule k + 1 (k = 0 ... 3).
inline void bornLiveFromStored(int k, BornLiveRows& bornLive) {
    const char* stored = STORED_RULES + 18 * k;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 9; ++c) bornLive[r][c] = stored[9 * r + c];
}

inline void ruleFromBornLive(const BornLiveRows& bornLive, RuleDigits& ruleText) {
    for (int i = 0; i < 512; ++i) ruleText[i] = bornLive[(i >> CENTRE_BIT) & 1][outerCount(i)];
}

inline void ruleFromTotalistic(const TotalDigits& totalRule, RuleDigits& ruleText) {
    for (int i = 0; i < 512; ++i) ruleText[i] = totalRule[cellOnes(i)];
}

// The ten low bits of n taken as an unsigned 16-bit number, entry k = bit k.
inline void totalisticFromNumber(int n, TotalDigits& totalRule) {
    const auto bits = static_cast<unsigned>(static_cast<unsigned short>(n));
    for (int k = 0; k < 10; ++k) totalRule[k] = static_cast<char>('0' + ((bits >> k) & 1));
}

// A row of digits read as a binary number, column k as bit k.
template <std::size_t N>
int digitRowNumber(const std::array<char, N>& row) {
    int number = 0;
    for (std::size_t k = 0; k < N; ++k)
        if (row[k] == '1') number += 1 << k;
    return number;
}

namespace detail {

// The index with `ones` 1s in its leftmost places (bit 8 downwards), skipping the centre when
// `skipCentre`: one representative neighbourhood per class.
inline int leftmostOnes(int ones, bool skipCentre) {
    int index = 0;
    for (int bit = 8; bit >= 0 && ones > 0; --bit) {
        if (skipCentre && bit == CENTRE_BIT) continue;
        index |= 1 << bit;
        --ones;
    }
    return index;
}

// Each entry against the entry of its class's representative; every entry is visited.
template <typename Representative>
int everyEntryMatches(const RuleDigits& ruleText, Representative representative) {
    int result = 1;
    for (int i = 0; i < 512; ++i)
        if (ruleText[i] != ruleText[representative(i)]) result = 0;
    return result;
}

}  // namespace detail

inline int isBornLiveForm(const RuleDigits& ruleText) {
    return detail::everyEntryMatches(ruleText, [](int i) {
        return (i & (1 << CENTRE_BIT)) | detail::leftmostOnes(outerCount(i), true);
    });
}

inline int isTotalisticForm(const RuleDigits& ruleText) {
    return detail::everyEntryMatches(
        ruleText, [](int i) { return detail::leftmostOnes(cellOnes(i), false); });
}

// The short forms read off a rule that has them: the entry of each class's representative.
inline void bornLiveFromRule(const RuleDigits& ruleText, BornLiveRows& bornLive) {
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 9; ++k) bornLive[r][k] = ruleText[(r << CENTRE_BIT) | detail::leftmostOnes(k, true)];
}

inline void totalisticFromRule(const RuleDigits& ruleText, TotalDigits& totalRule) {
    for (int k = 0; k < 10; ++k) totalRule[k] = ruleText[detail::leftmostOnes(k, false)];
}

}  // namespace kesh
