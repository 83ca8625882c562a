#include "research/symmetry.h"

#include <bit>

#include "rules/rule_conversions.h"

namespace kesh::research {

namespace {

// The family's number read from one representative neighbourhood per bit, and the bit each
// neighbourhood's entry must equal for the rule to be of the family.
int bitOf(int index, RuleFamily family) {
    switch (family) {
    case RuleFamily::Elementary:
        return (index >> 3) & 7;  // cells x-1, x, x+1
    case RuleFamily::Totalistic:
        return std::popcount(static_cast<unsigned>(index));
    case RuleFamily::BornLive:
        return outerCount(index) + 9 * ((index >> CENTRE_BIT) & 1);
    case RuleFamily::None:
        break;
    }
    return -1;
}

}  // namespace

RuleText mirroredRule(const RuleText& rule) {
    RuleText m;
    for (int i = 0; i < RULE_SIZE; ++i) m[i] = rule[mirrorIndex(i)];
    return m;
}

RuleText complementedRule(const RuleText& rule) {
    RuleText c;
    // Taking i from 511 flips all nine cells of the neighbourhood; the entry is inverted too,
    // since the next state is itself a cell.
    for (int i = 0; i < RULE_SIZE; ++i) c[i] = rule[RULE_SIZE - 1 - i] == '1' ? '0' : '1';
    return c;
}

bool ruleNumberLess(const RuleText& a, const RuleText& b) {
    // Entry 511 is the highest bit, so the first difference met from the top decides.
    for (int i = RULE_SIZE - 1; i >= 0; --i)
        if (a[i] != b[i]) return a[i] < b[i];
    return false;
}

RuleText canonicalRule(const RuleText& rule, RuleFamily family) {
    const RuleText mirrored = mirroredRule(rule);
    // The family is closed under the symmetries: when the rule has a number, every form has one.
    const bool numbered = familyNumber(rule, family).has_value();
    auto less = [&](const RuleText& a, const RuleText& b) {
        return numbered ? *familyNumber(a, family) < *familyNumber(b, family) : ruleNumberLess(a, b);
    };
    RuleText least = rule;
    for (const RuleText& r : {mirrored, complementedRule(rule), complementedRule(mirrored)})
        if (less(r, least)) least = r;
    return least;
}

std::optional<uint64_t> familyNumber(const RuleText& rule, RuleFamily family) {
    if (family == RuleFamily::None) return std::nullopt;
    uint64_t number = 0, known = 0;
    for (int i = 0; i < RULE_SIZE; ++i) {
        const uint64_t bit = uint64_t{1} << bitOf(i, family);
        const bool one = rule[i] == '1';
        // The first entry of a bit sets it and later ones must agree: with only entry 1 set, the
        // totalistic bit 1 is set at i = 1 and contradicted at i = 2.
        if (!(known & bit)) {
            known |= bit;
            if (one) number |= bit;
        } else if (((number & bit) != 0) != one) {
            return std::nullopt;
        }
    }
    return number;
}

}  // namespace kesh::research
