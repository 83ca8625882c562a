#include <gtest/gtest.h>

#include <bit>
#include <set>
#include <utility>
#include <vector>

#include "evolve/generation.h"
#include "research/behaviour.h"
#include "research/rule_class.h"
#include "research/rule_set.h"
#include "research/survey_row.h"
#include "research/symmetry.h"
#include "state/random.h"

namespace kesh::research {
namespace {

RuleText elementary(int n) { return RuleSet::parse("elementary:" + std::to_string(n) + "-" + std::to_string(n)).ruleAt(0, 1); }

BitRing randomRing(int length, uint32_t seed) {
    Random random(seed);
    std::vector<uint8_t> cells(static_cast<size_t>(length));
    for (auto& c : cells) c = static_cast<uint8_t>(random.rand() & 1);
    return BitRing(cells.data(), length);
}

Behaviour behaviourOfElementary(int n, int length = 4096, int generations = 200) {
    EvolutionSettings settings;
    settings.generations = generations;
    settings.window = 50;
    const BehaviourParts every{true, true, true, true, true, true, true};
    return behaviourOf(ruleEntriesOf(elementary(n)), randomRing(length, 7), settings, 3, every);
}

TEST(Symmetry, ElementaryRulesFallIntoTheirEightyEightClasses) {
    // Rule 110: mirror 124, complement 137, both 193.
    EXPECT_EQ(mirroredRule(elementary(110)), elementary(124));
    EXPECT_EQ(complementedRule(elementary(110)), elementary(137));
    EXPECT_EQ(canonicalRule(elementary(193)), elementary(110));
    EXPECT_EQ(RuleSet::parse("elementary:0-255").unique().size(), 88u);
    // A unique set keeps each class's first rule, numbered as in the whole set.
    const RuleSet some = RuleSet::parse("elementary:120-140").unique();
    std::set<uint64_t> numbers;
    for (uint64_t p = 0; p < some.size(); ++p) numbers.insert(some.numberAt(p));
    EXPECT_TRUE(numbers.count(124) && !numbers.count(137));
    EXPECT_EQ(some.ruleAt(0, 1), elementary(static_cast<int>(some.numberAt(0))));
}

TEST(Symmetry, FamiliesAreClosedAndNumberTheirRules) {
    // Totalistic rules are their own mirrors; 32 of the 1024 are their own complements.
    EXPECT_EQ(RuleSet::parse("totalistic:0-1023").unique().size(), (1024u + 32u) / 2);
    const struct {
        const char* set;
        RuleFamily family;
        uint64_t number;
    } cases[] = {{"elementary:30-30", RuleFamily::Elementary, 30},
                 {"totalistic:992-992", RuleFamily::Totalistic, 992},
                 {"bornlive:2056-2056", RuleFamily::BornLive, 2056}};
    for (const auto& c : cases) {
        const RuleSet set = RuleSet::parse(c.set);
        EXPECT_EQ(set.family(), c.family);
        const RuleText rule = set.ruleAt(0, 1);
        EXPECT_EQ(familyNumber(rule, c.family), c.number) << c.set;
        const auto least = familyNumber(canonicalRule(rule), c.family);
        ASSERT_TRUE(least.has_value()) << c.set;
        EXPECT_LE(*least, c.number);
    }
    // The class is named by the least number of the rule's own family: a born/live rule's least
    // 512-entry form can have a larger born/live number (799 and 7423).
    const RuleSet bornLive = RuleSet::parse("bornlive:0-2000");
    for (uint64_t place = 0; place < bornLive.size(); ++place) {
        const RuleText rule = bornLive.ruleAt(place, 1);
        ASSERT_LE(*familyNumber(canonicalRule(rule, RuleFamily::BornLive), RuleFamily::BornLive), place) << place;
    }
    EXPECT_FALSE(familyNumber(elementary(110), RuleFamily::Totalistic).has_value());
    EXPECT_THROW(RuleSet::parse("random:5").unique(), RuleSetError);
}

TEST(Behaviour, SettlingIsFoundWithItsPeriodAndShift) {
    const struct {
        int rule;
        Settling kind;
        int period, shift;
    } cases[] = {
        {0, Settling::Uniform, 1, 0},     // everything dies
        {1, Settling::Periodic, 2, 0},    // 000 -> 1: the blank background blinks
        {204, Settling::Periodic, 1, 0},  // the identity
        {170, Settling::Periodic, 1, -1},  // every cell takes its right neighbour's state: a shift left
        {30, Settling::Neither, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const Periodicity p = behaviourOfElementary(c.rule).period;
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_EQ(p.period, c.period);
        EXPECT_EQ(p.shift, c.shift);
    }
    // All 0s and all 1s taking each other's place: uniform with period 2.
    RuleEntries blink{};
    blink[0] = 1;
    EvolutionSettings settings;
    settings.generations = 5;
    const Behaviour b = behaviourOf(blink, BitRing(64), settings, 1, {false, false, false, true});
    EXPECT_EQ(b.period.kind, Settling::Uniform);
    EXPECT_EQ(b.period.period, 2);
}

TEST(Behaviour, DamageSpreadsAsTheRuleCarriesIt) {
    // The identity holds one changed cell in place; the shift carries it left a cell a
    // generation; rule 90 spreads it a cell a generation each way, rule 30 chaotically.
    const Damage identity = behaviourOfElementary(204).damage;
    EXPECT_DOUBLE_EQ(identity.one, 1.0 / 4096);
    EXPECT_EQ(identity.leftSpeed, 0);
    EXPECT_EQ(identity.rightSpeed, 0);
    EXPECT_EQ(identity.derrida, 1);
    const Damage shift = behaviourOfElementary(170).damage;
    EXPECT_EQ(shift.leftSpeed, 1);
    EXPECT_EQ(shift.rightSpeed, -1);
    const Damage additive = behaviourOfElementary(90).damage;
    EXPECT_EQ(additive.leftSpeed, 1);
    EXPECT_EQ(additive.rightSpeed, 1);
    EXPECT_EQ(additive.derrida, 2);  // x-1 and x+1 each feel a changed x
    EXPECT_GT(behaviourOfElementary(30).damage.few, 0.3);
    EXPECT_EQ(behaviourOfElementary(0).damage.one, 0);  // healed at once
}

// Damage as fast as nine cells allow, next = x-4 xor x+4: one changed cell is Pascal's triangle
// mod 2 at four cells a generation each way, 2^popcount(g) cells after g generations, right up
// to the edges of its light cone (all of which the damage's stepping must cover).
TEST(Behaviour, DamageAtTheSpeedOfLightFillsItsWholeCone) {
    RuleEntries table{};
    for (int k = 0; k < RULE_SIZE; ++k) table[k] = static_cast<uint8_t>(((k >> 8) ^ k) & 1);
    EvolutionSettings settings;
    for (const auto& [length, generations] : {std::pair{4096, 200}, std::pair{1000, 123}, std::pair{16384, 500}}) {
        settings.generations = generations;
        settings.window = 50;
        const Damage d = behaviourOf(table, randomRing(length, 5), settings, 3, BehaviourParts{.damage = true}).damage;
        const int edge = std::min(generations, (length - 1) / 8);
        EXPECT_DOUBLE_EQ(d.one, (1 << std::popcount(static_cast<unsigned>(generations))) / static_cast<double>(length)) << length;
        EXPECT_EQ(d.leftSpeed, 4) << length << " read at " << edge;
        EXPECT_EQ(d.rightSpeed, 4) << length;
    }
}

TEST(Behaviour, EntropyAndCompressionTellOrderFromChaos) {
    const Behaviour dead = behaviourOfElementary(0), still = behaviourOfElementary(204), chaos = behaviourOfElementary(30);
    EXPECT_EQ(dead.inputEntropy.mean, 0);
    EXPECT_LT(dead.compress, 0.01);
    // A random line looks up every neighbourhood about equally often, and keeps doing so.
    EXPECT_GT(still.inputEntropy.mean, 0.98);
    EXPECT_LT(still.inputEntropy.deviation, 1e-12);
    EXPECT_LT(still.compress, 0.1);  // fifty equal generations
    EXPECT_GT(chaos.inputEntropy.mean, 0.98);
    EXPECT_GT(chaos.compress, 0.95);
}

// One rule of each class, with the published class of each.
TEST(RuleClass, ElementaryRulesGetTheirPublishedClasses) {
    const struct {
        int rule, ruleClass;
    } cases[] = {{0, 1}, {32, 1}, {4, 2}, {108, 2}, {184, 2}, {30, 3}, {45, 3}, {18, 3}, {110, 4}, {54, 4}};
    for (const auto& c : cases) {
        SurveySettings settings;
        const auto row = surveyRow(elementary(c.rule), 0, 0, {"class"}, settings);
        EXPECT_EQ(row[5], std::to_string(c.ruleClass)) << "rule " << c.rule;
    }
}

TEST(Columns, BehaviourColumnsRefuseOtherGeometriesAndRingsOutOfRange) {
    SurveySettings settings;
    settings.evolution.dn = 2;
    EXPECT_THROW(surveyRow(elementary(110), 0, 0, {"class"}, settings), std::invalid_argument);
    EXPECT_NO_THROW(surveyRow(elementary(110), 0, 0, {"lambda"}, settings));
    settings.evolution.dn = 1;
    for (int ring : {MIN_RING - 1, MAX_RING + 1}) {
        settings.ring = ring;
        EXPECT_THROW(surveyRow(elementary(110), 0, 0, {"density"}, settings), std::invalid_argument) << ring;
    }
}

}  // namespace
}  // namespace kesh::research
