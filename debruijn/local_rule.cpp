#include "debruijn/local_rule.h"

namespace kesh::debruijn {

RuleTable ruleTableOf(const std::array<char, BASE_LINKS>& ruleText) {
    RuleTable table{};
    for (int i = 0; i < BASE_LINKS; ++i) table[i] = ruleText[i] == '1' ? 1 : 0;
    return table;
}

LocalRule::LocalRule(int radius) : radius_(radius), bits_((windowCount() + 63) / 64, 0) {}

LocalRule::LocalRule(const RuleTable& table) : LocalRule(BASE_RADIUS) {
    for (uint32_t i = 0; i < BASE_LINKS; ++i) set(i, table[i]);
}

void LocalRule::set(uint32_t window, int value) {
    const uint64_t bit = uint64_t{1} << (window & 63);
    if (value) bits_[window >> 6] |= bit;
    else bits_[window >> 6] &= ~bit;
}

std::optional<LocalRule> rulePower(const RuleTable& rule, int p, Progress& progress) {
    LocalRule power(rule);
    uint64_t total = 0;
    for (int k = 1; k < p; ++k) total += uint64_t{1} << (BASE_WINDOW + 2 * BASE_RADIUS * k);
    WorkMeter meter(progress, total, uint64_t{1} << 16);
    for (int k = 1; k < p; ++k) {
        // F^(k+1) = F after F^k: the nine cells F reads are F^k of the nine windows of
        // 8k + 1 cells that start at the window's cells 0 ... 8 from the left.
        LocalRule next(power.radius() + BASE_RADIUS);
        const uint32_t inner = power.windowCount() - 1;
        for (uint32_t w = 0; w < next.windowCount(); ++w) {
            if (!meter.add()) return std::nullopt;
            int index = 0;
            for (int j = 0; j < BASE_WINDOW; ++j) index = 2 * index + power.at((w >> (BASE_WINDOW - 1 - j)) & inner);
            next.set(w, rule[index]);
        }
        power = std::move(next);
    }
    return power;
}

LocalRule rulePower(const RuleTable& rule, int p) {
    NoProgress toTheEnd;
    return *rulePower(rule, p, toTheEnd);
}

}  // namespace kesh::debruijn
