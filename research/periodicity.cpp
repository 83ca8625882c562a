/*
 * Keeps the latest generations, newest first, and looks for the nearest earlier one that equals
 * the newest up to a shift. One ring must be added for each generation, since a ring's place in
 * the deque is taken as the period.
 */
#include "research/periodicity.h"

#include <algorithm>

namespace kesh::research {

namespace {

// now[i] == before[i - shift] for every cell i.
bool movedCopy(const BitRing& now, const BitRing& before, int shift) {
    const int n = now.length();
    for (int k = 0; k < now.wordCount(); ++k) {
        uint64_t moved = before.wordAt(64 * int64_t{k} - shift);
        // On a length that is no multiple of 64 the last word is partly used: 100 cells leave 36
        // in word 1, and the mask clears the rest before comparing.
        if (64 * k + 64 > n) moved &= (uint64_t{1} << (n - 64 * k)) - 1;
        if (moved != now.word(k)) return false;
    }
    return true;
}

}  // namespace

void PeriodFinder::add(const BitRing& ring) {
    const int bytes = (ring.length() + 7) / 8;
    // At least two generations stay, however long the ring, so period 1 can still be found.
    const auto keep = static_cast<size_t>(std::clamp(PERIOD_BYTES / bytes, 2, PERIOD_SEARCH + 1));
    if (kept_.size() < keep) {
        kept_.push_front(ring);
        return;
    }
    // The oldest ring's words are reused for the newest: no allocation a generation.
    BitRing reused = std::move(kept_.back());
    kept_.pop_back();
    while (kept_.size() >= keep) kept_.pop_back();
    reused = ring;
    kept_.push_front(std::move(reused));
}

Periodicity PeriodFinder::result(const RuleEntries& rule) const {
    if (kept_.empty()) return {};
    const BitRing& last = kept_.front();
    const int n = last.length(), ones = last.ones();
    if (ones == 0 || ones == n) {
        // All 0s and all 1s swap only when each becomes the other.
        return {Settling::Uniform, rule[0] == 1 && rule[RULE_SIZE - 1] != 1 ? 2 : 1, 0};
    }
    for (size_t p = 1; p < kept_.size(); ++p) {
        const BitRing& before = kept_[p];
        // A shift keeps the number of 1s, so a different count rules out every shift at once.
        if (before.ones() != ones) continue;
        // Beyond half the ring a shift repeats one the other way: on 100 cells, 60 right is 40
        // left.
        const auto reach = static_cast<int>(std::min<int64_t>(4 * static_cast<int64_t>(p), n / 2));
        for (int s = 0; s <= reach; ++s) {
            if (movedCopy(last, before, s)) return {Settling::Periodic, static_cast<int>(p), s};
            if (s > 0 && movedCopy(last, before, -s)) return {Settling::Periodic, static_cast<int>(p), -s};
        }
    }
    return {};
}

}  // namespace kesh::research
