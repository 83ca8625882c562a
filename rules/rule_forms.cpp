#include <bit>

#include "rules/rule_tables.h"

namespace kesh {

namespace {

char digit(int bit) { return static_cast<char>('0' + bit); }

int rowNumber(const char* row, int length) {
    int number = 0;
    for (int k = 0; k < length; ++k)
        if (row[k] == '1') number += 1 << k;
    return number;
}

// Each entry against the entry of a representative index with the same class.
template <typename Representative>
int everyEntryMatches(const RuleText& ruleText, Representative representative) {
    int result = 1;
    for (int i = 0; i < RULE_SIZE; ++i)
        if (ruleText[i] != ruleText[representative(i)]) result = 0;
    return result;
}

// The index with `ones` 1s in its leftmost places (bit 8 downwards), skipping the centre when
// `skipCentre`: one representative neighbourhood per class.
int leftmostOnes(int ones, bool skipCentre) {
    int index = 0;
    for (int bit = 8; bit >= 0 && ones > 0; --bit) {
        if (skipCentre && bit == CENTRE_BIT) continue;
        index |= 1 << bit;
        --ones;
    }
    return index;
}

}  // namespace

int outerCount(int index) { return std::popcount(static_cast<unsigned>(index & ~(1 << CENTRE_BIT) & 0x1FF)); }

int mirrorIndex(int index) {
    int mirrored = 0;
    for (int bit = 0; bit < 9; ++bit)
        if (index & (1 << bit)) mirrored |= 1 << (8 - bit);
    return mirrored;
}

void loadStoredRule(ProgramState& s, int k) {
    const char* stored = STORED_RULES + 18 * k;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 9; ++c) s.bornLive[r][c] = stored[9 * r + c];
}

void ruleFromBornLive(const BornLiveRows& bornLive, RuleText& ruleText) {
    for (int i = 0; i < RULE_SIZE; ++i) ruleText[i] = bornLive[(i >> CENTRE_BIT) & 1][outerCount(i)];
}

void ruleFromTotalistic(const TotalisticRow& totalRule, RuleText& ruleText) {
    for (int i = 0; i < RULE_SIZE; ++i) ruleText[i] = totalRule[std::popcount(static_cast<unsigned>(i))];
}

void ruleFromBornLive(ProgramState& s) { ruleFromBornLive(s.bornLive, s.ruleText); }

void ruleFromTotalistic(ProgramState& s) { ruleFromTotalistic(s.totalRule, s.ruleText); }

void totalisticFromNumber(ProgramState& s, int n) {
    const auto bits = static_cast<uint16_t>(n);
    for (int k = 0; k < 10; ++k) s.totalRule[k] = digit((bits >> k) & 1);
}

int bornLiveNumber(const ProgramState& s, int r) { return rowNumber(s.bornLive[r].data(), 9); }

int totalisticNumber(const ProgramState& s) { return rowNumber(s.totalRule.data(), 10); }

int isBornLiveForm(const ProgramState& s) { return isBornLiveForm(s.ruleText); }

int isTotalisticForm(const ProgramState& s) { return isTotalisticForm(s.ruleText); }

int isBornLiveForm(const RuleText& ruleText) {
    return everyEntryMatches(ruleText, [](int i) {
        const int centre = i & (1 << CENTRE_BIT);
        return centre | leftmostOnes(outerCount(i), true);
    });
}

int isTotalisticForm(const RuleText& ruleText) {
    return everyEntryMatches(ruleText, [](int i) { return leftmostOnes(std::popcount(static_cast<unsigned>(i)), false); });
}

}  // namespace kesh
