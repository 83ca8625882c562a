#include "debruijn/local_rule.h"

#include "rules/eight_cells.h"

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

void LocalRule::setWord(uint32_t i, uint64_t bits) { bits_[i] = bits; }

void LocalRule::set(uint32_t window, int value) {
    const uint64_t bit = uint64_t{1} << (window & 63);
    if (value) bits_[window >> 6] |= bit;
    else bits_[window >> 6] &= ~bit;
}

namespace {

// The eight bits of a byte in the opposite order.
constexpr std::array<uint8_t, 256> REVERSED_BYTE = [] {
    std::array<uint8_t, 256> r{};
    for (int x = 0; x < 256; ++x)
        for (int b = 0; b < 8; ++b) r[x] = static_cast<uint8_t>(r[x] | ((x >> b) & 1) << (7 - b));
    return r;
}();

// x moved up by s bits, or down by -s.
constexpr uint64_t shiftBy(uint64_t x, int s) { return s >= 0 ? x << s : x >> -s; }

// One generation of a line of cells, eight cells at a time, the leftmost cell highest.
class LineStep {
public:
    explicit LineStep(const RuleTable& rule) : eight_(eightCellTable(rule)) {
        // Entry c: the next states of cells j ... j+7 (j highest) when bit 15 - b of c is
        // cell j - 4 + b: the packed table read the other way round.
        const std::vector<uint8_t> packed = eight_;
        for (uint32_t c = 0; c < eight_.size(); ++c)
            eight_[c] = REVERSED_BYTE[packed[REVERSED_BYTE[c & 0xFF] << 8 | REVERSED_BYTE[c >> 8]]];
    }
    // The m - 8 middle cells of a line of m cells (m >= 9) after one generation.
    template <int M>
    uint64_t apply(uint64_t line) const {
        uint64_t next = 0;
        for (int q = 0; 8 * q < M - 8; ++q) {
            const int s = M - 16 - 8 * q;  // where chunk q's lowest cell lies
            next |= shiftBy(eight_[shiftBy(line, -s) & 0xFFFF], s);
        }
        return next & ((uint64_t{1} << (M - 8)) - 1);
    }

private:
    std::vector<uint8_t> eight_;
};

}  // namespace

std::optional<LocalRule> rulePower(const RuleTable& rule, int p, Progress& progress) {
    // F^(k+1) of a window of 8k + 9 cells is F^k of the 8k + 1 cells that one step of F leaves.
    const LineStep step(rule);
    LocalRule power(rule);
    uint64_t total = 0;
    for (int k = 1; k < p; ++k) total += uint64_t{1} << (BASE_WINDOW + 2 * BASE_RADIUS * k);
    WorkMeter meter(progress, total, uint64_t{1} << 16);
    for (int k = 1; k < p; ++k) {
        LocalRule next(power.radius() + BASE_RADIUS);
        auto fill = [&](auto stepOf) {
            for (uint32_t word = 0; word < next.windowCount() / 64; ++word) {
                uint64_t bits = 0;
                for (uint32_t j = 0; j < 64; ++j)
                    bits |= uint64_t(power.at(static_cast<uint32_t>(stepOf(uint64_t{64} * word + j)))) << j;
                next.setWord(word, bits);
                if (!meter.add(64)) return false;
            }
            return true;
        };
        // The window lengths of the second and third powers, as constants the loop unrolls on.
        static_assert(MAX_PERIOD == 3);
        const bool done = next.windowCells() == 17 ? fill([&](uint64_t w) { return step.apply<17>(w); })
                                                   : fill([&](uint64_t w) { return step.apply<25>(w); });
        if (!done) return std::nullopt;
        power = std::move(next);
    }
    return power;
}

LocalRule rulePower(const RuleTable& rule, int p) {
    NoProgress toTheEnd;
    return *rulePower(rule, p, toTheEnd);
}

}  // namespace kesh::debruijn
