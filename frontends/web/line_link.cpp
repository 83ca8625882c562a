#include "frontends/web/line_link.h"

#include <algorithm>
#include <vector>

#include "line/random_cells.h"
#include "state/random.h"

namespace kesh {

namespace {

// The generator's step is x -> A x + C modulo 2^32; A is odd, so it has an inverse.
constexpr uint32_t A = 1103515245u, C = 12345u;
constexpr uint32_t inverseOf(uint32_t a) {
    uint32_t x = a;  // Newton's iteration doubles the correct low bits each time
    for (int k = 0; k < 5; ++k) x *= 2u - a * x;
    return x;
}
constexpr uint32_t A_INVERSE = inverseOf(A);
static_assert(A * A_INVERSE == 1u);

bool drawGives(const RingCells& cells, const LineDraw& draw) {
    Random random(draw.seed);
    for (const uint8_t cell : cells)
        if ((random.rand() % 1000 < draw.density ? 1 : 0) != cell) return false;
    return true;
}

// The shortest start of the text that, repeated, gives the whole ring (as a line text is
// repeated): the text's length less its longest border.
std::string shortestPattern(const std::string& text) {
    std::vector<size_t> border(text.size(), 0);
    for (size_t i = 1, k = 0; i < text.size(); ++i) {
        while (k > 0 && text[i] != text[k]) k = border[k - 1];
        if (text[i] == text[k]) ++k;
        border[i] = k;
    }
    return text.substr(0, text.size() - (text.empty() ? 0 : border.back()));
}

}  // namespace

uint32_t stateBefore(uint32_t state, int draws) {
    for (int k = 0; k < draws; ++k) state = (state - C) * A_INVERSE;
    return state;
}

std::optional<LineDraw> lastDrawnLine(const RingCells& cells, uint32_t state, int density) {
    // As a seed the line texts take: without the bit the generator never sees, the same draws.
    const LineDraw draw{density, stateBefore(state, LINE_CELLS) & MAX_SEED};
    if (!drawGives(cells, draw)) return std::nullopt;
    return draw;
}

RingCells stepsOfLine(const RingCells& cells, const RuleEntries& rule, int steps) {
    const PackedRule packed = packedRuleOf(rule);
    BitRing ring(cells.data(), LINE_CELLS), next(LINE_CELLS);
    for (int k = 0; k < steps; ++k) {
        stepRing(packed, ring, next);
        std::swap(ring, next);
    }
    RingCells out;
    ring.toCells(out.data());
    return out;
}

void StepsSinceDraw::restart() {
    Random random(draw_.seed);
    RingCells line;
    randomCells(line.data(), LINE_CELLS, random, draw_.density);
    ring_ = BitRing(line.data(), LINE_CELLS);
    steps_ = 0;
}

std::optional<int> StepsSinceDraw::search(const BitRing& target, int until) {
    until = std::min(until, LINK_MAX_STEPS);
    for (;; ++steps_) {
        if (ring_ == target) return steps_;
        if (steps_ >= until) return std::nullopt;
        stepRing(packed_, ring_, next_);
        std::swap(ring_, next_);
    }
}

std::optional<int> StepsSinceDraw::operator()(const RingCells& cells, const LineDraw& draw, const RuleEntries& rule) {
    const bool sameDraw = steps_ >= 0 && draw.seed == draw_.seed && draw.density == draw_.density;
    const bool sameRun = sameDraw && rule == rule_;
    if (sameRun && cells == looked_) return answer_;
    // Cells a few changed, or none with the rule changed (the rule editor): no long search.
    int changed = LINE_CELLS;
    if (sameDraw) {
        changed = 0;
        for (int i = 0; i < LINE_CELLS; ++i) changed += cells[i] != looked_[i];
    }
    looked_ = cells;
    answer_.reset();
    // Unknown cells come of no draw's steps.
    if (std::any_of(cells.begin(), cells.end(), [](uint8_t c) { return c > 1; })) return answer_;
    if (!sameRun) {
        draw_ = draw;
        rule_ = rule;
        packed_ = packedRuleOf(rule);
        restart();
    }
    const BitRing target(cells.data(), LINE_CELLS);
    const int from = steps_;
    answer_ = search(target, from + NEAR_STEPS);
    if (answer_ || changed < LINE_CELLS / 128) return answer_;
    answer_ = search(target, from + FAR_STEPS);
    if (answer_ || from == 0) return answer_;
    restart();  // the cells may come before the last answer: an evolution begun again
    return answer_ = search(target, FAR_STEPS);
}

std::string linkLineText(const RingCells& cells, const std::optional<LineDraw>& draw) {
    if (draw && drawGives(cells, *draw)) return "random:" + std::to_string(draw->density) + ":" + std::to_string(draw->seed);
    const std::string pattern = shortestPattern(cellsToText(cells));
    const std::string bits = cellsToBits(cells);
    return bits.empty() || pattern.size() <= bits.size() ? pattern : bits;
}

}  // namespace kesh
