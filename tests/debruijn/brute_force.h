#pragma once
// Independent facts for the de Bruijn kernels: rings stepped cell by cell, rules written out
// entry by entry.
#include <cstdint>
#include <string>
#include <vector>

#include "debruijn/local_rule.h"
#include "state/random.h"

namespace kesh::debruijn::test {

// The rule whose entry i is f(i), i the nine-cell neighbourhood index (cell x-4 is bit 8).
template <class F>
RuleTable ruleOf(F f) {
    RuleTable rule{};
    for (int i = 0; i < BASE_LINKS; ++i) rule[i] = f(i) ? 1 : 0;
    return rule;
}

inline int bit(int i, int k) { return (i >> k) & 1; }

inline RuleTable identityRule() { return ruleOf([](int i) { return bit(i, 4); }); }
inline RuleTable zeroRule() { return ruleOf([](int) { return 0; }); }
// Copies the cell `offset` places to the right (offset -4 ... 4): patterns move left.
inline RuleTable copyRule(int offset) { return ruleOf([offset](int i) { return bit(i, 4 - offset); }); }
inline RuleTable xorRule() { return ruleOf([](int i) { return bit(i, 8) ^ bit(i, 0); }); }
inline RuleTable randomRule(uint32_t seed) {
    Random random(seed);
    return ruleOf([&](int) { return random.rand() % 2; });
}
// An elementary rule (Wolfram's number) on the centre and its two nearest neighbours.
inline RuleTable elementaryRule(int number) {
    return ruleOf([number](int i) { return (number >> (4 * bit(i, 5) + 2 * bit(i, 4) + bit(i, 3))) & 1; });
}
// A born/live rule: row of the centre cell, column of the count of the other eight's 1s.
inline RuleTable bornLiveRule(const std::string& born, const std::string& live) {
    return ruleOf([&](int i) {
        int others = 0;
        for (int k = 0; k < 9; ++k)
            if (k != 4) others += bit(i, k);
        return (bit(i, 4) ? live : born)[others] == '1';
    });
}
// The first stored rule of the program.
inline RuleTable storedRuleOne() { return bornLiveRule("000101100", "011010010"); }

using Word = std::vector<uint8_t>;

inline Word wordOf(uint64_t bits, int n) {
    Word w(n);
    for (int k = 0; k < n; ++k) w[k] = (bits >> k) & 1;
    return w;
}

// The inverse of wordOf.
inline uint64_t bitsOf(const Word& w) {
    uint64_t bits = 0;
    for (size_t k = 0; k < w.size(); ++k) bits |= uint64_t{w[k]} << k;
    return bits;
}

// One generation of a ring of n cells, positions taken modulo n.
inline Word ringStep(const RuleTable& rule, const Word& x) {
    const int n = static_cast<int>(x.size());
    Word y(n);
    for (int j = 0; j < n; ++j) {
        int index = 0;
        for (int d = -4; d <= 4; ++d) index = 2 * index + x[((j + d) % n + n) % n];
        y[j] = rule[index];
    }
    return y;
}

inline Word ringSteps(const RuleTable& rule, Word x, int generations) {
    for (int g = 0; g < generations; ++g) x = ringStep(rule, x);
    return x;
}

// Cell j of the result is cell j + s of x.
inline Word shifted(const Word& x, int s) {
    const int n = static_cast<int>(x.size());
    Word y(n);
    for (int j = 0; j < n; ++j) y[j] = x[((j + s) % n + n) % n];
    return y;
}

// The rings of n cells that come back after p generations moved s cells to the left.
inline bool repeatsShifted(const RuleTable& rule, const Word& x, int p, int s) {
    return ringSteps(rule, x, p) == shifted(x, s);
}

// Least period of a cyclic word.
inline int leastPeriod(const Word& x) {
    const int n = static_cast<int>(x.size());
    for (int d = 1; d < n; ++d)
        if (n % d == 0 && shifted(x, d) == x) return d;
    return n;
}

// True when no rotation of x is smaller.
inline bool isLeastRotation(const Word& x) {
    for (size_t s = 1; s < x.size(); ++s)
        if (shifted(x, static_cast<int>(s)) < x) return false;
    return true;
}

}  // namespace kesh::debruijn::test
