#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "evolve/generation.h"
#include "research/particle_report.h"
#include "research/rule_set.h"
#include "research/survey_row.h"
#include "state/random.h"

namespace kesh::research {
namespace {

RuleEntries elementary(int n) {
    return ruleEntriesOf(RuleSet::parse("elementary:" + std::to_string(n) + "-" + std::to_string(n)).ruleAt(0, 1));
}

BitRing randomRing(int length, uint32_t seed) {
    Random random(seed);
    std::vector<uint8_t> cells(static_cast<size_t>(length));
    for (auto& c : cells) c = static_cast<uint8_t>(random.rand() & 1);
    return BitRing(cells.data(), length);
}

ParticleReport reportOf(const RuleEntries& rule, const BitRing& line, int generations, int window) {
    return particleReport(evolveDiagram(rule, line, generations, window), ruleReach(rule));
}

std::set<std::string> speeds(const Particles& p) {
    std::set<std::string> found;
    for (const ParticleKind& k : p.kinds) found.insert(speedText(k));
    return found;
}

TEST(Background, Rule110sEtherCarriesItsGliders) {
    const ParticleReport r = reportOf(elementary(110), randomRing(8192, 3), 1000, 400);
    ASSERT_TRUE(r.background.found);
    // Fourteen cells wide, repeating after three generations moved two cells to the right.
    EXPECT_EQ(r.background.width, 14);
    EXPECT_EQ(r.background.period, 3);
    EXPECT_EQ(r.background.shift, 2);
    EXPECT_GT(r.background.coverage, 0.6);
    // Several kinds of glider, among them the two that move fastest each way.
    EXPECT_GE(r.particles.kinds.size(), 4u);
    const std::set<std::string> s = speeds(r.particles);
    EXPECT_TRUE(s.count("2/3") && s.count("-2/4")) << *s.begin();
    EXPECT_GT(r.particles.collisions, 0);
}

TEST(Background, ChaosAndAdditiveRulesHaveNone) {
    for (int rule : {30, 90, 150, 45}) {
        const ParticleReport r = reportOf(elementary(rule), randomRing(4096, 5), 600, 256);
        EXPECT_FALSE(r.background.found) << rule;
        EXPECT_LT(r.background.coverage, BACKGROUND_MIN_COVERAGE) << rule;
        EXPECT_EQ(r.defects, 1) << rule;
        EXPECT_TRUE(r.particles.kinds.empty()) << rule;
    }
}

// Small fixtures whose particles are known: the line's cells are set by hand.
BitRing lineOf(int length, const std::vector<int>& ones, bool alternate = false) {
    std::vector<uint8_t> cells(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) cells[i] = alternate ? i % 2 : 0;
    for (int i : ones) cells[i] ^= 1;
    return BitRing(cells.data(), length);
}

TEST(Particles, OneCellShiftedIsOneParticleOnAQuietBackground) {
    // Rule 170 takes each cell's right neighbour: a lone 1 moves left a cell a generation,
    // around the ring, through a background of 0s.
    const ParticleReport r = reportOf(elementary(170), lineOf(512, {300}), 100, 60);
    ASSERT_TRUE(r.background.found);
    EXPECT_EQ(r.background.width, 1);
    EXPECT_EQ(r.background.period, 1);
    EXPECT_EQ(r.background.shift, 0);
    ASSERT_EQ(r.particles.kinds.size(), 1u);
    const ParticleKind& k = r.particles.kinds[0];
    EXPECT_EQ(speedText(k), "-1/1");
    EXPECT_EQ(k.count, 1);
    EXPECT_EQ(k.atStart, 1);
    EXPECT_EQ(k.atEnd, 1);
    EXPECT_EQ(k.lifetime, r.analysed);
    EXPECT_EQ(r.particles.collisions, 0);
    EXPECT_EQ(r.particles.atEnd, 1);
}

TEST(Particles, AJamAndAHoleMeetAndAnnihilate) {
    // Rule 184 moves cars right into empty cells: on the alternating background (moving right
    // a cell a generation) a jam of two cars drifts left and a hole of two empty cells drifts
    // right, until they meet and both are gone.
    const ParticleReport r = reportOf(elementary(184), lineOf(1024, {301, 340}, true), 70, 70);
    ASSERT_TRUE(r.background.found);
    EXPECT_EQ(r.background.width, 2);
    EXPECT_EQ(r.background.period, 1);
    EXPECT_EQ(std::abs(r.background.shift), 1);
    EXPECT_EQ(r.particles.collisions, 1);
    EXPECT_EQ(r.particles.productive, 0);
    EXPECT_EQ(r.particles.atEnd, 0);
    EXPECT_EQ(r.defects, 0);
}

TEST(Particles, AFlippingBackgroundIsPeriodTwo) {
    // Rule 1 turns all 0s to all 1s and back.
    const ParticleReport r = reportOf(elementary(1), lineOf(512, {}), 20, 20);
    ASSERT_TRUE(r.background.found);
    EXPECT_EQ(r.background.width, 1);
    EXPECT_EQ(r.background.period, 2);
    EXPECT_EQ(r.background.coverage, 1);
    EXPECT_TRUE(r.particles.kinds.empty());
}

TEST(Particles, ReachIsTheFarthestNeighbourARuleReads) {
    EXPECT_EQ(ruleReach(elementary(0)), 0);
    EXPECT_EQ(ruleReach(elementary(170)), 1);
    EXPECT_EQ(ruleReach(elementary(110)), 1);
    RuleEntries far{};
    for (int i = 0; i < RULE_SIZE; ++i) far[i] = static_cast<uint8_t>(i & 1);  // the cell four to the right
    EXPECT_EQ(ruleReach(far), 4);
}

// The class of rules whose damage vanishes at powers of two: measured over the window, it is
// chaotic at every length of run.
TEST(RuleClass, AdditiveRulesAreChaoticWhateverTheRunsLength) {
    RuleEntries nineXor{};
    for (int i = 0; i < RULE_SIZE; ++i) nineXor[i] = static_cast<uint8_t>(std::popcount(static_cast<unsigned>(i)) & 1);
    std::string nineDigits;
    for (uint8_t e : nineXor) nineDigits += static_cast<char>('0' + e);
    std::vector<RuleText> rules;
    for (int n : {90, 150, 60, 105})
        rules.push_back(RuleSet::parse("elementary:" + std::to_string(n) + "-" + std::to_string(n)).ruleAt(0, 1));
    rules.push_back(parseRuleList(nineDigits + "\n", "xor").front());
    for (int generations : {256, 500, 512, 1024}) {
        SurveySettings settings;
        settings.evolution.generations = generations;
        for (size_t k = 0; k < rules.size(); ++k) {
            const auto row = surveyRow(rules[k], 0, 0, {"class"}, settings);
            EXPECT_EQ(row[5], "3") << "rule " << k << " at " << generations;
        }
    }
}

TEST(Particles, TheSurveyColumnIsTheReportsFirstRecord) {
    SurveySettings settings;
    const RuleText rule110 = RuleSet::parse("elementary:110-110").ruleAt(0, 1);
    const auto fields = rowFields({"particles"});
    const auto row = surveyRow(rule110, 0, 0, {"particles"}, settings);
    ASSERT_EQ(row.size(), fields.size());
    auto field = [&](const std::string& name) { return row[std::find(fields.begin(), fields.end(), name) - fields.begin()]; };
    EXPECT_EQ(field("bg_width"), "14");
    EXPECT_EQ(field("bg_period"), "3");
    EXPECT_NE(field("particle_kinds"), "0");
    // No background: its fields and the particles' are empty, the coverage is not.
    const auto chaos = surveyRow(RuleSet::parse("elementary:30-30").ruleAt(0, 1), 0, 0, {"particles"}, settings);
    auto chaosField = [&](const std::string& name) { return chaos[std::find(fields.begin(), fields.end(), name) - fields.begin()]; };
    for (const char* name : {"bg_period", "bg_shift", "bg_width", "defects", "particle_kinds", "collisions"})
        EXPECT_EQ(chaosField(name), "") << name;
    EXPECT_NE(chaosField("bg_coverage"), "");
}

TEST(Particles, AWindowTooLargeForMemoryIsRefused) {
    EXPECT_THROW(checkParticleWindow(MAX_RING, 100), std::invalid_argument);
    EXPECT_NO_THROW(checkParticleWindow(RING_SIZE, PARTICLE_WINDOW));
}

}  // namespace
}  // namespace kesh::research
