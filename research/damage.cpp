#include "research/damage.h"

#include <algorithm>
#include <bit>

#include "evolve/kernel_choice.h"
#include "research/seeds.h"

namespace kesh::research {

namespace {

KESH_POPCOUNT_CLONES int difference(const BitRing& a, const BitRing& b) {
    int cells = 0;
    for (int k = 0; k < a.wordCount(); ++k) cells += std::popcount(a.word(k) ^ b.word(k));
    return cells;
}

}  // namespace

double derridaCoefficient(const PackedRule& rule, const BitRing& ring) {
    BitRing changed = ring;
    const int flips = std::max(1, ring.length() / DERRIDA_SPACING);
    // A change reaches four cells either way, so flips 32 apart cannot mix after one step. A ring
    // of 100 gets three, at 0, 32 and 64.
    for (int j = 0; j < flips; ++j) changed.flip(j * DERRIDA_SPACING);
    BitRing next, changedNext;
    stepRing(rule, ring, next);
    stepRing(rule, changed, changedNext);
    return static_cast<double>(difference(next, changedNext)) / flips;
}

DamageTracker::DamageTracker(const PackedRule& rule, const BitRing& line, int generations, uint64_t seed, bool oneCell)
    : rule_(rule),
      origin_(line.length() / 2),
      edgeGeneration_(std::min(generations, std::max(1, (line.length() - 1) / 8))),
      one_{line, {}, !oneCell},
      few_{line, {}, false} {
    one_.ring.flip(origin_);
    const int runs = std::max(1, line.length() / DAMAGE_FEW_SPACING);
    const int width = line.length() / runs;
    uint64_t state = splitmix64(seed);
    for (int r = 0; r < runs; ++r) {
        state = splitmix64(state);
        few_.ring.flip(r * width + static_cast<int>(state % static_cast<uint64_t>(width)));
    }
}

void DamageTracker::step(Copy& copy, const BitRing& line) {
    if (copy.healed) return;
    stepRing(rule_, copy.ring, copy.next);
    finishStep(copy, line);
}

void DamageTracker::finishStep(Copy& copy, const BitRing& line) {
    std::swap(copy.ring, copy.next);
    // Equal once, equal for ever: the copy need not be stepped again.
    if (copy.ring == line) copy.healed = true;
}

// The one-cell damage at generation g lies within origin ± 4g, its light cone: only the words
// under the cone are stepped, the rest is the line's generation. While the cone stays clear of
// the ring's ends by a word, no word wraps.
void DamageTracker::stepInCone(int generation, const BitRing& line) {
    if (one_.healed) return;
    const int reach = 4 * generation;
    if (origin_ - reach < 64 || origin_ + reach + 64 >= line.length()) return step(one_, line);
    one_.next = line;
    const int first = (origin_ - reach) / 64, last = (origin_ + reach) / 64;
    for (int k = first; k <= last; ++k)
        one_.next.setWord(k, tableWord(rule_.eightCells.data(), one_.ring.wordAt(64 * int64_t{k} - 4),
                                       one_.ring.wordAt(64 * int64_t{k} + 4)));
    finishStep(one_, line);
}

void DamageTracker::advance(int generation, const BitRing& line, bool measured) {
    stepInCone(generation, line);
    step(few_, line);
    if (measured) {
        measuredCells_ += line.length();
        measuredOnes_ += line.ones();
        if (!few_.healed) measuredDiffering_ += difference(line, few_.ring);
    }
    if (generation != edgeGeneration_ || one_.healed) return;
    // The damage lies within origin ± 4g, and 8g < length: each differing cell's offset from
    // the origin, taken in (-length/2, length/2], is where it truly lies.
    const int n = line.length();
    int lowest = n, highest = -n;
    for (int k = 0; k < line.wordCount(); ++k)
        for (uint64_t d = line.word(k) ^ one_.ring.word(k); d != 0; d &= d - 1) {
            int offset = 64 * k + std::countr_zero(d) - origin_;
            if (offset > n / 2) offset -= n;
            if (offset <= -(n + 1) / 2) offset += n;
            lowest = std::min(lowest, offset);
            highest = std::max(highest, offset);
        }
    leftSpeed_ = static_cast<double>(-lowest) / generation;
    rightSpeed_ = static_cast<double>(highest) / generation;
}

Damage DamageTracker::result(const BitRing& line, double derrida) const {
    const double n = line.length();
    Damage d;
    d.one = one_.healed ? 0 : difference(line, one_.ring) / n;
    d.few = few_.healed ? 0 : difference(line, few_.ring) / n;
    d.leftSpeed = leftSpeed_;
    d.rightSpeed = rightSpeed_;
    d.derrida = derrida;
    if (measuredCells_ > 0) {
        const double density = static_cast<double>(measuredOnes_) / static_cast<double>(measuredCells_);
        const double unrelated = 2 * density * (1 - density);
        if (unrelated > 0) d.spread = static_cast<double>(measuredDiffering_) / static_cast<double>(measuredCells_) / unrelated;
    }
    return d;
}

}  // namespace kesh::research
