#pragma once
// Whether the line has settled: become uniform, or periodic up to a shift (generation g
// equal to generation g - p moved s cells), found by comparing the last generation with the
// ones kept before it. Pure.
#include <deque>

#include "evolve/bit_ring.h"
#include "state/program_state.h"

namespace kesh::research {

enum class Settling { Uniform, Periodic, Neither };

struct Periodicity {
    Settling kind = Settling::Neither;
    int period = 0;  // the least p (uniform: of the uniform cycle, 1 or 2); 0 for neither
    int shift = 0;   // cells moved right in p generations, the least |s| (+s before -s)
};

// The generations kept: PERIOD_SEARCH at most, fewer on long rings (PERIOD_BYTES in all).
constexpr int PERIOD_SEARCH = 512;
constexpr int PERIOD_BYTES = 8 << 20;

class PeriodFinder {
public:
    void add(const BitRing& ring);
    // From the generations added: each period p with its shifts |s| <= 4p (a cell's news
    // travels 4 cells a generation), the least p first.
    // A uniform line's period is that of the uniform cycle it falls into under `rule`.
    Periodicity result(const RuleEntries& rule) const;

private:
    std::deque<BitRing> kept_;  // the last first
};

}  // namespace kesh::research
