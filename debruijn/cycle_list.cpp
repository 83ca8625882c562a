#include "debruijn/cycle_list.h"

#include <algorithm>

namespace kesh::debruijn {

namespace {

// The window of 2r + 1 cells that starts at cell `start` of the configuration repeating the
// first n cells of `word`.
uint32_t windowAt(const Cells& word, size_t n, size_t start, int cells) {
    uint32_t w = 0;
    for (int k = 0; k < cells; ++k) w = w << 1 | word[(start + static_cast<size_t>(k)) % n];
    return w;
}

// The Lyndon words of one length in lexicographic order, by the prenecklace recursion of
// Fredricksen, Kessler and Maiorana, cut wherever the cells so far already break a link.
class LyndonSearch {
public:
    LyndonSearch(const Subdiagram& d, const CycleCore& core, size_t length, size_t maxCount, std::vector<Cells>& out,
                 WorkMeter& meter, uint64_t& work, uint64_t workLimit)
        : d_(d), core_(core), n_(length), maxCount_(maxCount), out_(out), meter_(meter), work_(work),
          workLimit_(workLimit), word_(length, 0) {}

    // False when stopped or out of work.
    bool run() { return extend(0, 1); }
    bool outOfWork() const { return outOfWork_; }

private:
    bool prefixFits(size_t t) const {
        const int window = d_.nodeCells() + 1;
        if (t >= static_cast<size_t>(d_.nodeCells()) &&
            !core_.isAlive(windowAt(word_, n_, t - d_.nodeCells(), d_.nodeCells())))
            return false;
        return t < static_cast<size_t>(window) || d_.kept(windowAt(word_, n_, t - window, window));
    }

    bool wrapFits() const {
        const size_t first = n_ > static_cast<size_t>(d_.nodeCells()) ? n_ - d_.nodeCells() : 0;
        for (size_t j = first; j < n_; ++j)
            if (!d_.kept(windowAt(word_, n_, j, d_.nodeCells() + 1))) return false;
        return true;
    }

    // Cells 0 ... t-1 are set; `period` is the period of that prenecklace.
    bool extend(size_t t, size_t period) {
        if (++work_ > workLimit_) {
            outOfWork_ = true;
            return false;
        }
        if (!meter_.add()) return false;
        if (t == n_) {
            if (period == n_ && wrapFits()) out_.push_back(word_);
            return true;
        }
        const uint8_t repeat = t >= period ? word_[t - period] : 0;
        for (uint8_t cell = repeat; cell <= 1; ++cell) {
            if (out_.size() >= maxCount_) return true;
            word_[t] = cell;
            if (prefixFits(t + 1) && !extend(t + 1, cell == repeat ? period : t + 1)) return false;
        }
        return true;
    }

    const Subdiagram& d_;
    const CycleCore& core_;
    size_t n_;
    size_t maxCount_;
    std::vector<Cells>& out_;
    WorkMeter& meter_;
    uint64_t& work_;  // shared by the searches of every length
    uint64_t workLimit_;
    bool outOfWork_ = false;
    Cells word_;
};

}  // namespace

CycleList shortestCycles(const Subdiagram& diagram, const CycleCore& core, int maxCount, int maxLength,
                         Progress& progress, uint64_t workLimit) {
    CycleList list;
    if (core.outcome == Outcome::stopped) {
        list.outcome = Outcome::stopped;
        return list;
    }
    WorkMeter meter(progress, workLimit, 1 << 18);
    uint64_t work = 0;
    for (int length = 1; length <= maxLength && list.cycles.size() < static_cast<size_t>(maxCount); ++length) {
        LyndonSearch search(diagram, core, static_cast<size_t>(length), static_cast<size_t>(maxCount), list.cycles,
                            meter, work, workLimit);
        const bool finished = search.run();
        if (search.outOfWork()) {
            list.outcome = Outcome::boundReached;
            return list;
        }
        if (!finished) {
            list.outcome = Outcome::stopped;
            return list;
        }
    }
    return list;
}

int leastTimePeriod(const PackedRule& rule, const Cells& word, int period) {
    const int n = static_cast<int>(word.size());
    uint64_t x = 0;
    for (int k = 0; k < n; ++k) x |= uint64_t{word[k] & 1u} << k;
    for (int q = 1; q < period; ++q) {
        if (period % q) continue;
        const uint64_t y = rule.steps(x, n, q);
        for (int s = 0; s < n; ++s)
            if (rotateRing(x, n, s) == y) return q;
    }
    return period;
}

bool isCycleOf(const Subdiagram& diagram, const Cells& word) {
    for (size_t j = 0; j < word.size(); ++j)
        if (!diagram.kept(windowAt(word, word.size(), j, diagram.nodeCells() + 1))) return false;
    return !word.empty();
}

}  // namespace kesh::debruijn
