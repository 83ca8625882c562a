#pragma once
// Rings and rules to step.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "evolve/generation.h"
#include "evolve/kernel_choice.h"
#include "state/session.h"

namespace kesh::test {

// Defaults set, a random rule in ruleText and ruleTable, a random ring of 0s and 1s.
inline ProgramState randomState(uint32_t seed) {
    ProgramState s;
    setDefaults(s);
    Random random(seed);
    for (char& entry : s.ruleText) entry = static_cast<char>('0' + random.rand() % 2);
    for (uint8_t& cell : s.cells) cell = static_cast<uint8_t>(random.rand() % 2);
    buildRuleTable(s);
    return s;
}

// The rule whose entry k is entry(k).
inline void setRule(ProgramState& s, const std::function<bool(int)>& entry) {
    for (int k = 0; k < RULE_SIZE; ++k) s.ruleText[k] = entry(k) ? '1' : '0';
    buildRuleTable(s);
}

// The rule that copies the cell read as bit b of the neighbourhood index.
inline void copyRule(ProgramState& s, int b) {
    setRule(s, [b](int k) { return (k >> b) & 1; });
}

// An order-9 de Bruijn sequence (every 9-bit word once, read cyclically) repeated around the
// ring: every neighbourhood occurs exactly 32 times.
inline void deBruijnRing(ProgramState& s) {
    std::vector<int> word(10, 0), sequence;
    const std::function<void(int, int)> build = [&](int t, int p) {
        if (t > 9) {
            if (9 % p == 0) sequence.insert(sequence.end(), word.begin() + 1, word.begin() + p + 1);
            return;
        }
        word[t] = word[t - p];
        build(t + 1, p);
        for (int v = word[t - p] + 1; v < 2; ++v) {
            word[t] = v;
            build(t + 1, t);
        }
    };
    build(1, 1);
    for (int i = 0; i < RING_SIZE; ++i) s.cells[i] = static_cast<uint8_t>(sequence[i % 512]);
}

inline std::vector<uint8_t> firstCells(const std::array<uint8_t, RING_SIZE>& a, int n) {
    return std::vector<uint8_t>(a.begin(), a.begin() + n);
}

// A test run once with the widest kernels the processor has and once with the baseline ones.
class EveryKernel : public testing::TestWithParam<KernelChoice> {
protected:
    void SetUp() override { chooseKernels(GetParam()); }
    void TearDown() override { chooseKernels(KernelChoice::Widest); }
};

inline std::string kernelName(const testing::TestParamInfo<KernelChoice>& info) {
    return info.param == KernelChoice::Widest ? "Widest" : "Baseline";
}

#define KESH_FOR_EVERY_KERNEL(Suite)                                                                    \
    INSTANTIATE_TEST_SUITE_P(Kernels, Suite, testing::Values(KernelChoice::Widest, KernelChoice::Baseline), \
                             kernelName)

}  // namespace kesh::test
