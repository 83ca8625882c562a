#include "research/background.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "evolve/kernel_choice.h"

namespace kesh::research {

namespace {

uint64_t validBits(const BitRing& ring, int k) {
    const int cells = ring.length() - 64 * k;
    return cells >= 64 ? ~uint64_t{0} : (uint64_t{1} << cells) - 1;
}

// out[x] = ring[x + offset] around the ring; out has the ring's length. Whole-word rings and
// offsets under a word take two shifts a word, which is where the filter spends its time.
void readMoved(const BitRing& ring, int offset, BitRing& out) {
    const int words = ring.wordCount();
    const uint64_t* in = ring.data();
    uint64_t* o = out.data();
    if (ring.length() % 64 == 0 && offset > 0 && offset < 64) {
        const int d = offset;
        for (int k = 0; k + 1 < words; ++k) o[k] = (in[k] >> d) | (in[k + 1] << (64 - d));
        o[words - 1] = (in[words - 1] >> d) | (in[0] << (64 - d));
        return;
    }
    if (ring.length() % 64 == 0 && offset < 0 && offset > -64) {
        const int e = -offset;
        for (int k = words - 1; k > 0; --k) o[k] = (in[k] << e) | (in[k - 1] >> (64 - e));
        o[0] = (in[0] << e) | (in[words - 1] >> (64 - e));
        return;
    }
    for (int k = 0; k < words; ++k) out.setWord(k, ring.wordAt(64 * int64_t{k} + offset));
}

// The cells that equal their copy `offset` cells on in `other` (other[x + offset]), as bits.
void equalTo(const BitRing& row, const BitRing& other, int offset, BitRing& moved, BitRing& out) {
    readMoved(other, offset, moved);
    for (int k = 0; k < row.wordCount(); ++k) out.data()[k] = ~(row.word(k) ^ moved.word(k)) & validBits(row, k);
}

// Two words as one 128-cell stretch, the first word's cells first.
struct TwoWords {
    uint64_t low, high;
    TwoWords& operator&=(int d) {  // each cell and the one d on (0 < d < 64)
        low &= low >> d | high << (64 - d);
        high &= high >> d;
        return *this;
    }
    TwoWords& operator|=(int d) {  // each cell or the one d before
        high |= high << d | low >> (64 - d);
        low |= low << d;
        return *this;
    }
};

// keepRuns of a ring of whole words and a run of at most 64 cells: a cell's run lies within
// its word and the next (erosion) or the one before (dilation), so each takes one pass.
void keepWordRuns(BitRing& bits, int run, BitRing& a) {
    const int words = bits.wordCount(), span = std::bit_floor(static_cast<unsigned>(run));
    uint64_t* in = bits.data();
    uint64_t* eroded = a.data();
    for (int k = 0; k < words; ++k) {
        TwoWords t{in[k], in[k + 1 < words ? k + 1 : 0]};
        for (int len = 1; len < span; len *= 2) t &= len;
        if (span < run) t &= run - span;
        eroded[k] = t.low;
    }
    for (int k = 0; k < words; ++k) {
        TwoWords t{eroded[k > 0 ? k - 1 : words - 1], eroded[k]};
        for (int len = 1; len < span; len *= 2) t |= len;
        if (span < run) t |= run - span;
        in[k] = t.high;
    }
}

// Keeps the cells of `bits` that lie in a run of at least `run` set cells (around the ring).
void keepRuns(BitRing& bits, int run, BitRing& a, BitRing& b) {
    if (run <= 1) return;
    if (bits.length() % 64 == 0 && run <= 64) return keepWordRuns(bits, run, a);
    const int words = bits.wordCount();
    const int span = std::bit_floor(static_cast<unsigned>(run));
    // Erode: a[x] set when bits x ... x + run - 1 all are.
    a = bits;
    for (int len = 1; len < span; len *= 2) {
        readMoved(a, len, b);
        for (int k = 0; k < words; ++k) a.data()[k] &= b.word(k);
    }
    if (span < run) {
        readMoved(a, run - span, b);
        for (int k = 0; k < words; ++k) a.data()[k] &= b.word(k);
    }
    // Dilate: a cell is kept when some run of `run` starts at most run - 1 cells before it.
    for (int len = 1; len < span; len *= 2) {
        readMoved(a, -len, b);
        for (int k = 0; k < words; ++k) a.data()[k] |= b.word(k);
    }
    if (span < run) {
        readMoved(a, -(run - span), b);
        for (int k = 0; k < words; ++k) a.data()[k] |= b.word(k);
    }
    for (int k = 0; k < words; ++k) bits.data()[k] = a.word(k) & validBits(bits, k);
}

struct Lattice {
    int period, shift, width;
};

// Scratch rings of one length, made once for a diagram.
struct Scratch {
    explicit Scratch(int length) : moved(length), space(length), time(length), other(length), a(length), b(length) {}
    BitRing moved, space, time, other, a, b;
};

// The cells of row t on the lattice's background (before the runs are kept).
void latticeCells(const Diagram& rows, int t, const Lattice& l, Scratch& s, BitRing& out) {
    const BitRing& row = rows[t];
    const int words = row.wordCount();
    equalTo(row, row, l.width, s.moved, s.space);
    equalTo(row, row, -l.width, s.moved, s.other);
    for (int k = 0; k < words; ++k) s.space.data()[k] |= s.other.word(k);
    // Before: row[x] == rows[t - p][x - shift]; after: row[x] == rows[t + p][x + shift]. At
    // either end of the diagram, the copies two periods away on the side there is stand in
    // for the missing ones, so that the first and last generations are filtered as the others.
    const int generations = static_cast<int>(rows.size());
    std::vector<int> copies;
    for (int j : {-1, 1})
        if (t + j * l.period >= 0 && t + j * l.period < generations) copies.push_back(j);
    if (copies.size() == 1 && t + 2 * copies[0] * l.period >= 0 && t + 2 * copies[0] * l.period < generations)
        copies.push_back(2 * copies[0]);
    for (int k = 0; k < words; ++k) s.time.data()[k] = 0;
    for (int j : copies) {
        equalTo(row, rows[t + j * l.period], j * l.shift, s.moved, s.other);
        for (int k = 0; k < words; ++k) s.time.data()[k] |= s.other.word(k);
    }
    for (int k = 0; k < words; ++k) out.data()[k] = s.space.word(k) & s.time.word(k);
    keepRuns(out, backgroundRun(l.width), s.a, s.b);
}

// Share of the cells of the rows `sample` on the lattice's background.
double coverageOf(const Diagram& rows, const std::vector<int>& sample, const Lattice& l, Scratch& s) {
    BitRing on(rows.front().length());
    int64_t cells = 0;
    for (int t : sample) {
        latticeCells(rows, t, l, s, on);
        cells += on.ones();
    }
    return static_cast<double>(cells) / (static_cast<double>(sample.size()) * rows.front().length());
}

// How often a cell of the sampled stretch equals the one `offset` cells on in the row `lag`
// generations before, as a share; `chance` is what two unrelated cells of the rows' density
// give.
struct Agreement {
    const Diagram& rows;
    std::vector<int> sample;
    int words;  // of the stretch sampled

    KESH_POPCOUNT_CLONES double operator()(int lag, int offset) const {
        int64_t equal = 0, cells = 0;
        for (int t : sample) {
            if (t - lag < 0) continue;
            const BitRing& row = rows[t];
            const BitRing& before = rows[t - lag];
            for (int k = 0; k < words; ++k) {
                const uint64_t valid = validBits(row, k);
                equal += std::popcount(~(row.word(k) ^ before.wordAt(64 * int64_t{k} + offset)) & valid);
                cells += std::popcount(valid);
            }
        }
        return cells == 0 ? 0 : static_cast<double>(equal) / static_cast<double>(cells);
    }
};

// The values, least first, whose score is near the best: within 4% of the best's lead
// over chance.
std::vector<int> nearBest(const std::vector<std::pair<int, double>>& scores, double chance, size_t most) {
    double best = 0;
    for (const auto& [value, score] : scores) best = std::max(best, score);
    const double lead = std::max(0.0, best - chance);
    std::vector<int> chosen;
    for (const auto& [value, score] : scores)
        if (score >= best - 0.04 * lead && chosen.size() < most) chosen.push_back(value);
    return chosen;
}

}  // namespace

int backgroundRun(int width) { return std::max(12, width); }

int ruleReach(const RuleEntries& ruleTable) {
    // Entry i has cell x-4 in bit 8 ... x+4 in bit 0: offset d is bit 4 - d.
    for (int d = 4; d > 0; --d)
        for (int bit : {4 - d, 4 + d})
            for (int i = 0; i < RULE_SIZE; ++i)
                if (ruleTable[i] != ruleTable[i ^ (1 << bit)]) return d;
    return 0;
}

Background findBackground(const Diagram& rows, int reach, Diagram* defects) {
    Background found;
    if (rows.size() < 2) return found;
    const int length = rows.front().length();
    const int last = static_cast<int>(rows.size()) - 1;

    // A few dozen generations spread over the diagram, and a stretch of 1024 cells, are
    // enough to tell the lattice; its coverage is then taken over the whole.
    Agreement agree{rows, {}, std::min(rows.front().wordCount(), 16)};
    const int sampled = std::min(32, last + 1);
    for (int i = 0; i < sampled; ++i) agree.sample.push_back(last - (i * last) / std::max(1, sampled - 1));
    std::sort(agree.sample.begin(), agree.sample.end());
    double density = 0;
    for (int t : agree.sample) density += static_cast<double>(rows[t].ones()) / length;
    density /= static_cast<double>(agree.sample.size());
    const double chance = density * density + (1 - density) * (1 - density);

    std::vector<std::pair<int, double>> widthScores;
    for (int w = 1; w <= std::min(BACKGROUND_MAX_WIDTH, length / 2); ++w) widthScores.push_back({w, agree(0, w)});
    const std::vector<int> widths = nearBest(widthScores, chance, 2);
    // A background over a share c of the diagram makes cells agree with their neighbour a
    // width away c (1 - chance) more often than chance: far less, and there is none. (Lines
    // of nearly one state agree by chance almost everywhere: they are looked at in full.)
    double widthLead = 0;
    for (const auto& [w, score] : widthScores) widthLead = std::max(widthLead, score - chance);
    if (1 - chance > 0.05 && widthLead < 0.3 * BACKGROUND_MIN_COVERAGE * (1 - chance)) {
        if (defects != nullptr) defects->clear();
        return found;
    }

    Scratch scratch(length);
    struct Candidate {
        Lattice lattice;
        double coverage;
    };
    std::vector<Candidate> candidates;
    for (int w : widths) {
        // For each period the best of the shifts a cell's news can travel, modulo the width.
        std::vector<std::pair<int, double>> periodScores;
        std::vector<int> bestShift(BACKGROUND_MAX_PERIOD + 1, 0);
        for (int p = 1; p <= std::min(BACKGROUND_MAX_PERIOD, last); ++p) {
            // Each residue of the shift modulo the width once, by its least |s| within reach.
            double top = -1;
            bool any = false;
            for (int r = -(w - 1) / 2; r <= w / 2; ++r) {
                int s = 0;
                bool reachable = false;
                for (int c = r - w * ((reach * p) / w + 1); c <= reach * p + w; c += w)
                    if (std::abs(c) <= reach * p && (!reachable || std::abs(c) < std::abs(s) || (std::abs(c) == std::abs(s) && c > 0))) {
                        s = c;
                        reachable = true;
                    }
                if (!reachable) continue;
                // Row t equal to row t - p read -s cells on: the background moved s cells.
                const double score = agree(p, -s);
                if (!any || score > top ||
                    (score == top && (std::abs(s) < std::abs(bestShift[p]) || (std::abs(s) == std::abs(bestShift[p]) && s > 0)))) {
                    top = score;
                    bestShift[p] = s;
                    any = true;
                }
            }
            if (any) periodScores.push_back({p, top});
        }
        for (int p : nearBest(periodScores, chance, 3)) {
            const Lattice l{p, bestShift[p], w};
            candidates.push_back({l, coverageOf(rows, agree.sample, l, scratch)});
        }
    }
    // The least period, then width, of those that cover nearly as much as the best: every
    // multiple of a background's lattice covers it too.
    Lattice best{0, 0, 0};
    double most = 0;
    for (const Candidate& c : candidates) most = std::max(most, c.coverage);
    for (const Candidate& c : candidates) {
        if (c.coverage < 0.9 * most) continue;
        const Lattice& l = c.lattice;
        if (best.width == 0 || l.period < best.period || (l.period == best.period && l.width < best.width)) {
            best = l;
            found.coverage = c.coverage;
        }
    }
    // Far from covering enough on the sample: not worth the whole diagram.
    if (best.width == 0 || found.coverage < 0.5 * BACKGROUND_MIN_COVERAGE) {
        if (defects != nullptr) defects->clear();
        return found;
    }

    // The whole diagram on the chosen lattice.
    if (defects != nullptr) defects->clear();
    BitRing on(length);
    int64_t onCells = 0;
    for (int t = 0; t <= last; ++t) {
        latticeCells(rows, t, best, scratch, on);
        onCells += on.ones();
        if (defects != nullptr) {
            BitRing& off = defects->emplace_back(length);
            for (int k = 0; k < on.wordCount(); ++k) off.setWord(k, ~on.word(k));
        }
    }
    found.coverage = static_cast<double>(onCells) / (static_cast<double>(rows.size()) * length);
    found.found = found.coverage >= BACKGROUND_MIN_COVERAGE;
    if (found.found) {
        found.period = best.period;
        found.shift = best.shift;
        found.width = best.width;
    }
    if (defects != nullptr && !found.found) defects->clear();
    return found;
}

}  // namespace kesh::research
