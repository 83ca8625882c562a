#pragma once
// Damage spreading: the line and copies of it that differ in a few cells, evolved side by
// side. How far the difference has spread after the run, how fast its edges travel, and the
// Derrida coefficient (the distance after one step over a small starting distance). Ordered
// rules heal or hold their damage in place; chaotic ones spread it at a steady speed. Pure.
#include <cstdint>

#include "evolve/packed_step.h"

namespace kesh::research {

struct Damage {
    double one = 0;         // cells differing after the run, as a fraction of the ring: one cell changed
    double few = 0;         // the same with one cell in every DAMAGE_FEW_SPACING changed
    double leftSpeed = 0;   // cells a generation the one-cell damage's left edge moves left (-4 ... 4)
    double rightSpeed = 0;  // and its right edge right; both 0 once the damage has healed
    double derrida = 0;     // cells differing after one step for each cell changed
    // The few-cell damage over the measured generations, on average, as a share of the
    // 2 d (1 - d) that two unrelated lines of the line's mean density d there differ in; 0
    // for a line that is uniform then.
    double spread = 0;
};

constexpr int DAMAGE_FEW_SPACING = 128;  // one random cell in each run of so many
constexpr int DERRIDA_SPACING = 32;      // one cell in so many, wider than the nine a change reaches

// The Derrida coefficient of `ring`: every DERRIDA_SPACING-th cell changed, one step taken.
double derridaCoefficient(const PackedRule& rule, const BitRing& ring);

// Steps the changed copies beside the evolving line. The one-cell copy changes the middle
// cell; the few-cell copy one cell in each run of DAMAGE_FEW_SPACING, drawn from `seed`. The
// edges are read at generation min(generations, (length - 1) / 8) (at least 1), before the
// damage could reach round the ring to itself.
class DamageTracker {
public:
    // Without `oneCell`, only the few-cell copy is stepped: result() has its `few` and `spread`.
    DamageTracker(const PackedRule& rule, const BitRing& line, int generations, uint64_t seed, bool oneCell = true);
    // The line's generation `generation` (1, 2, ... in turn); `measured` when it is one of
    // the generations the spread is taken over.
    void advance(int generation, const BitRing& line, bool measured = false);
    // After the last generation: the distances then, the speeds, and `derrida` as given.
    Damage result(const BitRing& line, double derrida) const;

private:
    struct Copy {
        BitRing ring, next;
        bool healed = false;
    };
    void step(Copy& copy, const BitRing& line);
    void stepInCone(int generation, const BitRing& line);
    void finishStep(Copy& copy, const BitRing& line);
    const PackedRule& rule_;
    int origin_;
    int edgeGeneration_;
    Copy one_, few_;
    double leftSpeed_ = 0, rightSpeed_ = 0;
    int64_t measuredCells_ = 0, measuredOnes_ = 0, measuredDiffering_ = 0;
};

}  // namespace kesh::research
