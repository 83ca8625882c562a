#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/rule_format.h"
#include "research/dyadic_fixed_points.h"
#include "research/exact_polynomial.h"
#include "research/rule_set.h"
#include "research/theory_facts.h"

namespace kesh::research {
namespace {

RuleText rule(const std::string& text) { return parseRuleText(text, "test").ruleText; }

using Kind = FixedPointKind;

struct MeanFieldCase {
    std::string rule;
    bool identity;
    std::vector<FixedPoint> points;  // ascending
};

void PrintTo(const MeanFieldCase& c, std::ostream* os) { *os << c.rule; }

class MeanFieldPoints : public ::testing::TestWithParam<MeanFieldCase> {};

// Each x and slope is the double nearest the exact value; the kinds are those of the map's
// first non-zero term where the slope is 1 or -1.
TEST_P(MeanFieldPoints, AreTheExactRootsWithTheirExactSlopesAndKinds) {
    const MeanFieldCase& c = GetParam();
    const auto found = meanFieldFixedPoints(rule(c.rule));
    EXPECT_EQ(found.identity, c.identity);
    ASSERT_EQ(found.points.size(), c.points.size());
    for (size_t k = 0; k < c.points.size(); ++k) {
        EXPECT_EQ(found.points[k].x, c.points[k].x) << k;
        EXPECT_EQ(found.points[k].slope, c.points[k].slope) << k;
        EXPECT_EQ(kindName(found.points[k].kind), std::string(kindName(c.points[k].kind))) << k;
        EXPECT_EQ(found.points[k].rational, c.points[k].rational) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, MeanFieldPoints,
    ::testing::Values(
        // p(x) = x: every density is fixed, none is listed.
        MeanFieldCase{"E204", true, {}}, MeanFieldCase{"E170", true, {}}, MeanFieldCase{"E184", true, {}},
        // p(x) < x on (0, 1]: 0 attracts from the only side there is (slope 1).
        MeanFieldCase{"E2", false, {{0.0, 1.0, Kind::stable, true}}},
        MeanFieldCase{"E10", false, {{0.0, 1.0, Kind::stable, true}}},
        // p = 1 - x: p(p(x)) = x, neither attracting nor repelling.
        MeanFieldCase{"E51", false, {{0.5, -1.0, Kind::neutral, true}}},
        // p = x + x^2 - 2x^3 repels from 0.
        MeanFieldCase{"E106", false, {{0.0, 1.0, Kind::unstable, true}, {0.5, 0.5, Kind::stable, true}}},
        // Slope -1 at 2/3, attracting through p(p(x)).
        MeanFieldCase{"E126", false, {{0.0, 3.0, Kind::unstable, true}, {2.0 / 3.0, -1.0, Kind::stable, true}}},
        // 1 - 1/sqrt(3) with slope 3 - 2 sqrt(3).
        MeanFieldCase{"E22", false,
                      {{0.0, 3.0, Kind::unstable, true}, {0.4226497308103742, -0.4641016151377546, Kind::stable, false}}},
        // (sqrt(5) - 1) / 2 with slope (sqrt(5) - 3) / 2.
        MeanFieldCase{"E110", false,
                      {{0.0, 2.0, Kind::unstable, true}, {0.6180339887498949, -0.38196601125010515, Kind::stable, false}}},
        MeanFieldCase{"E233", false, {{1.0, 0.0, Kind::stable, true}}},
        // p = 1 - x^3: the double nearest the root, one unit below the double nearest a
        // 15-digit approximation of it.
        MeanFieldCase{"E127", false, {{0.6823278038280193, -1.3967136956303041, Kind::unstable, false}}}));

TEST(ExactPolynomial, RationalsBecomeTheNearestDouble) {
    EXPECT_EQ(toDouble(Rational(1) / 3), 1.0 / 3.0);
    EXPECT_EQ(toDouble(Rational(-2) / 3), -2.0 / 3.0);
    EXPECT_EQ(toDouble(Rational(1) / 10), 0.1);
    // Halfway between 1 and its successor: ties go to the even one, just above goes up.
    const Rational half = Rational(1) + Rational(1) / (Rational(boost::multiprecision::cpp_int(1) << 53));
    EXPECT_EQ(toDouble(half), 1.0);
    EXPECT_EQ(toDouble(half + Rational(1) / (Rational(boost::multiprecision::cpp_int(1) << 80))), 1.0 + 0x1p-52);
}

TEST(ExactPolynomial, SturmCountsDistinctRootsAndSquareFreeKeepsThem) {
    // (x - 1/4)^2 (x - 1/2) (x^2 - 1/2)
    const Polynomial p = Polynomial({Rational(-1) / 4, 1}) * Polynomial({Rational(-1) / 4, 1}) *
                         Polynomial({Rational(-1) / 2, 1}) * Polynomial({Rational(-1) / 2, 0, 1});
    EXPECT_EQ(SturmChain(p).rootsBetween(0, 1), 3);
    EXPECT_EQ(SturmChain(p).rootsBetween(Rational(3) / 5, 1), 1);
    const Polynomial free = squareFree(p);
    EXPECT_EQ(free.degree(), 4);
    EXPECT_EQ(free(Rational(1) / 4), 0);
    EXPECT_EQ(SturmChain(free).rootsBetween(-2, 2), 4);
}

// A rule whose neighbourhoods with k ones map to 1 counts[k] times: the first of each weight.
RuleText ruleWithCounts(const NeighbourhoodCounts& counts) {
    RuleText text;
    NeighbourhoodCounts used{};
    for (int entry = 0; entry < static_cast<int>(text.size()); ++entry) {
        const int ones = __builtin_popcount(static_cast<unsigned>(entry));
        text[entry] = used[ones] < counts[ones] ? '1' : '0';
        used[ones] += text[entry] == '1';
    }
    return text;
}

struct CountsCase {
    const char* what;
    NeighbourhoodCounts counts;
    bool quick;  // decided in machine integers, without the multiprecision path
};

void expectBothPathsAgree(const RuleText& text, const std::string& what) {
    const auto quick = meanFieldFixedPoints(text), exact = exactMeanFieldFixedPoints(text);
    EXPECT_EQ(quick.identity, exact.identity) << what;
    ASSERT_EQ(quick.points.size(), exact.points.size()) << what;
    for (size_t k = 0; k < exact.points.size(); ++k) {
        EXPECT_EQ(quick.points[k].x, exact.points[k].x) << what << " " << k;
        EXPECT_EQ(quick.points[k].slope, exact.points[k].slope) << what << " " << k;
        EXPECT_EQ(quick.points[k].kind, exact.points[k].kind) << what << " " << k;
        EXPECT_EQ(quick.points[k].rational, exact.points[k].rational) << what << " " << k;
    }
}

// The quick path gives the multiprecision path's points bit for bit where it decides, and
// declines the rest.
TEST(MeanFieldPointsQuickly, EqualTheMultiprecisionPathBitForBit) {
    const CountsCase cases[] = {
        {"identity (E204)", {0, 1, 8, 28, 56, 70, 56, 28, 8, 1}, true},
        {"slope 1 at 0 (E2)", {0, 1, 6, 15, 20, 15, 6, 1, 0, 0}, true},
        {"slope 1 at 0, an irrational root, 1", {0, 1, 7, 27, 77, 126, 126, 84, 36, 9}, true},
        {"double root at 1/2 (slope 1) beside 0", {0, 0, 7, 7, 83, 80, 44, 31, 4, 0}, true},
        {"slope 1 at 1/2 and at 1", {1, 4, 8, 27, 68, 28, 83, 28, 8, 1}, true},
        {"roots at 0 and 1 and three between", {0, 3, 8, 41, 4, 113, 54, 32, 0, 1}, true},
        {"irrational roots 4e-4 apart, slopes near 1", {1, 3, 0, 5, 94, 88, 50, 34, 5, 1}, true},
        {"irrational roots 3e-4 apart near 0.82", {0, 6, 24, 34, 51, 29, 54, 35, 7, 1}, true},
        {"more sign changes than roots: Descartes' bound halved", {0, 8, 7, 13, 125, 4, 41, 5, 0, 0}, true},
        {"slope -1 at a fraction: p(p(x)) decides", {1, 7, 26, 82, 26, 93, 3, 12, 6, 0}, false},
        {"p = 1 - x (E51): slope -1 at 1/2", {1, 8, 28, 56, 70, 56, 28, 8, 1, 0}, false},
    };
    for (const CountsCase& c : cases) {
        EXPECT_EQ(dyadicFixedPoints(c.counts).has_value(), c.quick) << c.what;
        expectBothPathsAgree(ruleWithCounts(c.counts), c.what);
    }
}

// The same over every elementary and every totalistic rule.
TEST(MeanFieldPointsQuickly, EqualTheMultiprecisionPathOnEveryElementaryAndTotalisticRule) {
    for (const char* set : {"elementary:0-255", "totalistic:0-1023"}) {
        const RuleSet rules = RuleSet::parse(set);
        for (uint64_t place = 0; place < rules.size(); ++place)
            expectBothPathsAgree(rules.ruleAt(place, 1), set + std::string(" ") + std::to_string(rules.numberAt(place)));
    }
}

struct IterationCase {
    std::string rule;
    bool settled;
    double density, pair11;  // where it settles
    int cycle = 0;
    bool creeps = false;  // towards its cycle, found by the two-step map after every step is taken
};

void PrintTo(const IterationCase& c, std::ostream* os) { *os << c.rule; }

class PairPoints : public ::testing::TestWithParam<IterationCase> {};

// Converged means the next step moves the point by less than 1e-12; rules that creep towards
// their limit are reported with how far the last step went instead.
TEST_P(PairPoints, ConvergeOnlyWhereAStepNoLongerMovesThem) {
    const IterationCase& c = GetParam();
    const PairPoint p = pairAttractor(rule(c.rule));
    EXPECT_EQ(p.converged, c.settled);
    EXPECT_EQ(p.cycle, c.cycle);
    if (c.settled) {
        EXPECT_LT(p.step, SETTLED_STEP);
        EXPECT_NEAR(p.density, c.density, 1e-10);
        EXPECT_NEAR(p.pair11, c.pair11, 1e-10);
    } else {
        EXPECT_EQ(p.iterates == PAIR_ITERATES, c.cycle == 0 || c.creeps);
        EXPECT_GE(p.step, SETTLED_STEP);
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, PairPoints,
                         ::testing::Values(
                             // Its windows of 000 become 1: the mixture of 0 and 1 lines is left for all 1s.
                             IterationCase{"E233", true, 1.0, 1.0}, IterationCase{"E251", true, 1.0, 1.0},
                             IterationCase{"E74", true, 0.2, 1.0 / 15}, IterationCase{"E204", true, 0.5, 0.25},
                             IterationCase{"E126", true, 0.5, 0.35355339059327373},
                             // Slow approaches to all 1s and to all 0s.
                             IterationCase{"E203", false, 0, 0}, IterationCase{"E10", false, 0, 0},
                             // Points it comes back to after 2 and 3 steps.
                             IterationCase{"E5", false, 0, 0, 2}, IterationCase{"E73", false, 0, 0, 3},
                             // A mixture of 0 and 1 lines swapped every step, neared only as 1/n.
                             IterationCase{"E1", false, 0, 0, 2, true}, IterationCase{"T-1", false, 0, 0, 2, true}));

TEST(LocalStructure, SettlesToTheLimitOfTheMapAndSaysWhenItCannot) {
    const LocalStructurePoint e110 = localStructurePoint(rule("E110"), 1);
    EXPECT_TRUE(e110.settled);
    EXPECT_NEAR(e110.density(), 0.6180339887498949, 1e-12);
    EXPECT_NEAR(localStructurePoint(rule("E110"), 2).density(), 0.5, 1e-12);
    // The 1-block map keeps the sum of its table at 1 all the way (a rounding error would grow
    // ninefold a step and leave the table empty).
    const LocalStructurePoint e2 = localStructurePoint(rule("E2"), 1);
    EXPECT_NEAR(e2.marginals.one[0] + e2.marginals.one[1], 1.0, 1e-15);
    EXPECT_FALSE(e2.settled);  // p(x) = x (1 - x)^2 creeps towards 0
    EXPECT_EQ(e2.iterates, LOCAL_STRUCTURE_ITERATES);
    EXPECT_GT(e2.step, SETTLED_STEP);
    EXPECT_GT(e2.density(), 0.0);
}

}  // namespace
}  // namespace kesh::research
