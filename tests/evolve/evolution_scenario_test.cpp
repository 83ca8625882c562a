// The evolution keys driven through the whole program, read back from the screen.
#include <gtest/gtest.h>

#include "tests/evolve/fixtures.h"
#include "tests/evolve/reference_step.h"
#include "tests/support/harness.h"

namespace kesh::test {
namespace {

// The ring after start-up (the menu's first key never comes), stepped `generations` times.
ProgramState startUpRingAfter(int generations) {
    ProgramRun startUp("x");
    startUp.run();
    ProgramState s = startUp.state();
    buildRuleTable(s);
    for (int g = 0; g < generations; ++g) {
        const std::vector<uint8_t> next = referenceRing(s, RING_SIZE);
        std::copy(next.begin(), next.end(), s.cells.begin());
    }
    return s;
}

// The menu's text view of cells 0 ... 319.
std::string lineView(const ProgramState& s) {
    std::string view;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 40; ++c) view += s.cells[40 * r + c] ? '1' : '.';
        view += '\n';
    }
    return view;
}

// Rows 11 ... 18 of the screen text as the script ran out.
std::string menuLineRows(const std::string& screen) {
    size_t start = 0;
    for (int r = 0; r < 11; ++r) start = screen.find('\n', start) + 1;
    size_t end = start;
    for (int r = 11; r < 19; ++r) end = screen.find('\n', end) + 1;
    return screen.substr(start, end - start);
}

TEST(EvolutionKeys, GThenAnyKeyReturnsToTheMenuWith192GenerationsDone) {
    ProgramRun run("xgy");
    const std::string menu = run.run();
    const ProgramState want = startUpRingAfter(192);
    EXPECT_FALSE(run.endScreen().graphics());
    EXPECT_EQ(run.state().cells, want.cells);
    EXPECT_EQ(menuLineRows(menu), lineView(want));
}

TEST(EvolutionKeys, CarriageReturnAtThePromptContinuesTheEvolution) {
    ProgramRun run("xg{Enter}y");
    run.run();
    EXPECT_EQ(run.state().cells, startUpRingAfter(2 * 192).cells);
}

TEST(EvolutionKeys, DotStepsOneGenerationAndRedrawsTheLineOnly) {
    ProgramRun run("x..");
    const std::string menu = run.run();
    const ProgramState want = startUpRingAfter(2);
    EXPECT_FALSE(run.endScreen().graphics());
    EXPECT_EQ(run.state().cells, want.cells);
    EXPECT_EQ(menuLineRows(menu), lineView(want));
}

}  // namespace
}  // namespace kesh::test
