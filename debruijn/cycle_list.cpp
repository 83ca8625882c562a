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
// Fredricksen, Kessler and Maiorana, cut wherever the cells so far already break a link. The
// cells so far are one word, the first cell highest, so that the window that ends at the
// newest cell is its lowest bits.
class LyndonSearch {
public:
    LyndonSearch(const Subdiagram& d, const CycleCore& core, size_t length, size_t maxCount, std::vector<Cells>& out,
                 WorkMeter& meter, uint64_t& work, uint64_t workLimit)
        : d_(d), core_(core), n_(length), maxCount_(maxCount), out_(out), meter_(meter), work_(work),
          workLimit_(workLimit), node_(d.nodeCells()), nodeMask_((uint64_t{1} << node_) - 1),
          linkMask_((uint64_t{1} << (node_ + 1)) - 1), cells_(length, 0) {}

    // False when stopped or out of work.
    bool run() { return extend(0, 1, 0); }
    bool outOfWork() const { return outOfWork_; }

private:
    bool prefixFits(size_t t, uint64_t prefix) const {
        if (t >= node_ && !core_.isAlive(static_cast<uint32_t>(prefix & nodeMask_))) return false;
        return t <= node_ || d_.kept(static_cast<uint32_t>(prefix & linkMask_));
    }

    // The links that close the word into a ring: those that start in its last node_ cells.
    bool wrapFits(uint64_t word) const {
        // The ring's cells from cell 0 on, over 64 bits, cell 0 highest.
        uint64_t ring = 0;
        for (size_t k = 0; k < 64; ++k) ring = ring << 1 | ((word >> (n_ - 1 - k % n_)) & 1);
        const size_t first = n_ > node_ ? n_ - node_ : 0;
        for (size_t j = first; j < n_; ++j)
            if (!d_.kept(static_cast<uint32_t>((ring >> (64 - j - node_ - 1)) & linkMask_))) return false;
        return true;
    }

    // Cells 0 ... t-1 are set (in `prefix`); `period` is the period of that prenecklace.
    bool extend(size_t t, size_t period, uint64_t prefix) {
        if (++work_ > workLimit_) {
            outOfWork_ = true;
            return false;
        }
        if (!meter_.add()) return false;
        if (t == n_) {
            if (period == n_ && wrapFits(prefix)) {
                for (size_t k = 0; k < n_; ++k) cells_[k] = static_cast<uint8_t>((prefix >> (n_ - 1 - k)) & 1);
                out_.push_back(cells_);
            }
            return true;
        }
        const uint64_t repeat = t >= period ? (prefix >> (period - 1)) & 1 : 0;
        for (uint64_t cell = repeat; cell <= 1; ++cell) {
            if (out_.size() >= maxCount_) return true;
            const uint64_t next = prefix << 1 | cell;
            if (prefixFits(t + 1, next) && !extend(t + 1, cell == repeat ? period : t + 1, next)) return false;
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
    size_t node_;
    uint64_t nodeMask_, linkMask_;
    Cells cells_;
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
    maxLength = std::min(maxLength, MAX_LISTED_LENGTH);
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

int leastTimePeriod(const WordRingRule& rule, const Cells& word, int period) {
    const int n = static_cast<int>(word.size());
    const uint64_t x = packedCells(word);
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
