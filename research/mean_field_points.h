#pragma once
// The fixed points x = p(x) in 0 ... 1 of the mean-field map of a rule (every B factor 1) and
// how each behaves, decided exactly. The map's coefficients are counts of neighbourhoods, so
// p(x) - x is a polynomial with whole coefficients: its rational roots are found exactly, the
// others are isolated by Sturm's sequence and narrowed to the double nearest them, and every
// comparison of a slope with 1 or -1 is made without rounding. Pure: no screen, no keyboard.
#include <vector>

#include "state/program_state.h"

namespace kesh::research {

// Stable: attracts every orbit that starts close enough. Unstable: some orbit starting
// arbitrarily close leaves (repelling, or attracting from one side only). Neutral: neither
// (the map composed with itself is the identity near the point).
enum class FixedPointKind { stable, unstable, neutral };
const char* kindName(FixedPointKind kind);

struct FixedPoint {
    double x = 0.0;
    double slope = 0.0;  // p'(x); exactly 1 or -1 when it is so
    FixedPointKind kind = FixedPointKind::unstable;
    bool rational = false;  // x is a fraction, found exactly (else the double nearest the root)
};

struct MeanFieldPoints {
    bool identity = false;           // p(x) = x: every point is fixed, none listed
    std::vector<FixedPoint> points;  // ascending
};

MeanFieldPoints meanFieldFixedPoints(const RuleText& ruleText);
// The same, every case by the general multiprecision path (meanFieldFixedPoints takes it only
// where machine integers cannot decide): the yardstick the quick path is measured and checked
// against.
MeanFieldPoints exactMeanFieldFixedPoints(const RuleText& ruleText);

}  // namespace kesh::research
