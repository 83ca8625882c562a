#include "evolve/step_rule.h"

#include <cstring>

#include "evolve/live_cell.h"

namespace kesh {

namespace {

struct StepRuleCache {
    std::array<uint8_t, RULE_SIZE> source{};
    bool built = false;
    StepRule rule;
};

thread_local StepRuleCache cache;

// Bit m of v moved to bit 8 - m: a packed window holds the leftmost cell in its lowest bit,
// while the neighbourhood index holds it in bit 8.
constexpr int reverse9(int v) {
    int r = 0;
    for (int m = 0; m < 9; ++m) r |= ((v >> m) & 1) << (8 - m);
    return r;
}

void build(const std::array<uint8_t, RULE_SIZE>& ruleTable, StepRule& rule) {
    std::array<uint8_t, RULE_SIZE> byWindow;
    rule.liveBits.fill(0);
    for (int k = 0; k < RULE_SIZE; ++k) {
        rule.live[k] = liveBit(ruleTable[k]);
        rule.liveBits[k / 8] = static_cast<uint8_t>(rule.liveBits[k / 8] | rule.live[k] << (k % 8));
    }
    for (int v = 0; v < RULE_SIZE; ++v) byWindow[v] = rule.live[reverse9(v)];
    for (int w = 0; w < 4096; ++w) {
        const uint8_t next[4] = {byWindow[w & 511], byWindow[(w >> 1) & 511], byWindow[(w >> 2) & 511],
                                 byWindow[(w >> 3) & 511]};
        std::memcpy(&rule.fourCells[w], next, sizeof next);
    }
}

}  // namespace

const StepRule& stepRuleFor(const std::array<uint8_t, RULE_SIZE>& ruleTable) {
    if (!cache.built || cache.source != ruleTable) {
        build(ruleTable, cache.rule);
        cache.source = ruleTable;
        cache.built = true;
    }
    return cache.rule;
}

}  // namespace kesh
