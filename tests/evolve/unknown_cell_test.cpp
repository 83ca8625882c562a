#include <gtest/gtest.h>

#include "tests/evolve/fixtures.h"
#include "tests/evolve/reference_step.h"

namespace kesh::test {
namespace {

using UnknownCells = EveryKernel;
KESH_FOR_EVERY_KERNEL(UnknownCells);

// Unknown cells (2) read as 0 in every geometry and scheme: the step equals the one on the
// ring with every 2 made 0, and only 0s and 1s reach nextCells.
TEST_P(UnknownCells, ReadAsZeroAndNeverLeaveTheRuleTable) {
    struct Case {
        int dn, co, n;
    };
    std::vector<Case> cases;
    for (int co = 0; co <= 6; ++co) cases.push_back({1, co, RING_SIZE});
    for (int n : {5, 100, 320}) cases.push_back({1, 1, n});
    for (int dn : {2, 3, 4, 7}) cases.push_back({dn, 1, RING_SIZE});
    for (const Case& c : cases) {
        ProgramState withUnknowns = randomState(41);
        Random random(7);
        for (int i = 0; i < 320; ++i) withUnknowns.cells[i] = static_cast<uint8_t>(random.rand() % 3);
        // What lies past the rule table would show if an index ran beyond it.
        withUnknowns.bornLive[0].fill('7');
        withUnknowns.dn = static_cast<int16_t>(c.dn);
        withUnknowns.co = static_cast<int16_t>(c.co);
        ProgramState asZeros = withUnknowns;
        for (uint8_t& cell : asZeros.cells) cell = cell == 2 ? 0 : cell;

        generationStep(withUnknowns, static_cast<int16_t>(c.n));
        generationStep(asZeros, static_cast<int16_t>(c.n));
        const std::string label = "dn " + std::to_string(c.dn) + ", co " + std::to_string(c.co) + ", n " + std::to_string(c.n);
        EXPECT_EQ(firstCells(withUnknowns.nextCells, c.n), firstCells(asZeros.nextCells, c.n)) << label;
        EXPECT_EQ(firstCells(withUnknowns.cells, c.n), firstCells(asZeros.cells, c.n)) << label;
        EXPECT_TRUE(std::all_of(withUnknowns.nextCells.begin(), withUnknowns.nextCells.end(), [](uint8_t v) { return v <= 1; }))
            << label;
    }
}

TEST_P(UnknownCells, AnUnknownCellIsAQuietNeighbour) {
    // A lone unknown cell among 0s under a rule that sets only the all-0 neighbourhood.
    ProgramState s = randomState(42);
    s.cells.fill(0);
    s.cells[100] = 2;
    setRule(s, [](int k) { return k == 0; });
    generationStep(s, RING_SIZE);
    EXPECT_EQ(std::count(s.cells.begin(), s.cells.end(), 1), RING_SIZE);
}

}  // namespace
}  // namespace kesh::test
