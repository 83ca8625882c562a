// kesh basins end to end: the kernel's numbers for a stored rule and elementary rules embedded,
// and its fixed points against kesh debruijn's ring counts of period 1.
#include <nlohmann/json.hpp>

#include <sstream>

#include "debruijn/basins.h"
#include "rules/rule_conversions.h"
#include "tests/support/run_kesh.h"

namespace kesh::test {
namespace {

using nlohmann::json;

constexpr int LENGTH = 12;

std::vector<json> jsonLines(const std::string& text) {
    std::vector<json> lines;
    std::istringstream in(text);
    // json::parse throws on a line that is not JSON, a blank one included, so stray output fails
    // the test here.
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

// k counts from 0 while the command line counts from 1: storedRule(1) is the rule that the test
// passes as #2. The rule is built in two steps, stored number to born/live rows, then rows to the
// 512 digits.
RuleDigits storedRule(int k) {
    BornLiveRows bornLive;
    bornLiveFromStored(k, bornLive);
    RuleDigits rule;
    ruleFromBornLive(bornLive, rule);
    return rule;
}

// The elementary rule on the three middle cells of the nine.
RuleDigits elementaryRule(int n) {
    RuleDigits rule;
    // Bits 3 to 5 of the nine-cell index are the middle three cells, and the other six are
    // ignored. For rule 110, index 8 gives neighbourhood 1, whose bit in 110 is 1, so the digit is
    // '1'; index 56 gives neighbourhood 7 and '0'.
    for (int i = 0; i < 512; ++i) rule[i] = static_cast<char>('0' + ((n >> ((i >> 3) & 7)) & 1));
    return rule;
}

std::string cells(uint32_t state) {
    std::string text;
    // Lowest bit first: state 5 becomes 101000000000.
    for (int k = 0; k < LENGTH; ++k) text += (state >> k) & 1 ? '1' : '0';
    return text;
}

// Each rule goes to the kernel as digits and to the command as a name, so the comparison covers
// the command's reading of the rule as well as its printing of the results.
TEST(Basins, TotalsAndAttractorsAreTheKernelsAndFixedPointsAreDebruijnsRingsOfPeriodOne) {
    const struct {
        std::string argument;
        RuleDigits rule;
    } cases[] = {{"'#2'", storedRule(1)}, {"E110", elementaryRule(110)}, {"E30", elementaryRule(30)}};
    Folder scratch;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        debruijn::NoProgress progress;
        const debruijn::BasinSummary kernel = debruijn::basinsOf(debruijn::ruleTableOf(c.rule), LENGTH, progress);
        ASSERT_EQ(kernel.outcome, debruijn::Outcome::complete);
        const KeshRun r = runKeshLine(scratch, "basins --rule " + c.argument + " --length " + std::to_string(LENGTH));
        ASSERT_EQ(r.status, 0) << r.errors;
        const std::vector<json> lines = jsonLines(r.output);
        // One line of totals, then one for each attractor. This has to stop the test on a
        // mismatch, because the loop below indexes lines by k + 1.
        ASSERT_EQ(lines.size(), 1 + kernel.attractors.size());
        const json& totals = lines[0];
        EXPECT_EQ(totals["outcome"], "complete");
        EXPECT_EQ(totals["attractors"], kernel.attractorCount);
        EXPECT_EQ(totals["cycle_states"], kernel.cycleStates);
        EXPECT_EQ(totals["gardens"], kernel.gardens);
        EXPECT_EQ(totals["longest_transient"], kernel.longestTransient);
        ASSERT_EQ(totals["in_degrees"].size(), kernel.inDegrees.size());
        for (size_t k = 0; k < kernel.inDegrees.size(); ++k)
            EXPECT_EQ(totals["in_degrees"][k], json::array({kernel.inDegrees[k].degree, kernel.inDegrees[k].states}));
        const auto sorted = debruijn::byBasinSize(kernel.attractors);
        uint64_t fixedStates = 0;
        for (size_t k = 0; k < sorted.size(); ++k) {
            const json& a = lines[k + 1];
            EXPECT_EQ(a["rank"], k + 1);
            EXPECT_EQ(a["period"], sorted[k].period);
            EXPECT_EQ(a["basin"], sorted[k].basin);
            EXPECT_EQ(a["transient"], sorted[k].transient);
            EXPECT_EQ(a["gardens"], sorted[k].gardens);
            EXPECT_EQ(a["state"], sorted[k].state);  // cell k is bit k ...
            EXPECT_EQ(a["cells"], cells(sorted[k].state));  // ... and cell 0 first in the string
            // An attractor of period 1 is a single state, so counting such attractors counts the
            // fixed states.
            if (a["period"] == 1) ++fixedStates;
        }
        // --attractors keeps the largest basins' lines as they were.
        const KeshRun few = runKeshLine(scratch, "basins --rule " + c.argument + " --length 12 --attractors 2");
        ASSERT_EQ(few.status, 0);
        size_t end = 0;
        // Each pass moves end just past the next newline, so after three it stands behind the
        // totals and the two largest basins.
        for (int k = 0; k < 3; ++k) end = r.output.find('\n', end) + 1;
        EXPECT_EQ(few.output, r.output.substr(0, end));

        const KeshRun rings = runKeshLine(scratch, "debruijn --rule " + c.argument + " --period 1 --length 12");
        ASSERT_EQ(rings.status, 0) << rings.errors;
        // The counts are indexed from ring length 1, so entry 11 is the 12-cell ring. A
        // configuration of period 1 is a fixed state, which makes this a second, separate count of
        // fixedStates.
        EXPECT_EQ(jsonLines(rings.output).at(1)["rings"].at(LENGTH - 1), fixedStates);
    }
}

}  // namespace
}  // namespace kesh::test
