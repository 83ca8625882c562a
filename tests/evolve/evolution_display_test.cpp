/*
 * Evolves rings with a plain reference step and compares the generations with what showEvolution
 * draws and with the ring it leaves behind. The tests that need reference rows compute them before
 * the display runs, because showEvolution advances the ring in the harness's own state. Generation
 * r of a display is looked for in pixel row 8 + r, below the caption. Further tests cover a key
 * typed ahead, the colour schemes and a ring of zeros.
 */
#include <gtest/gtest.h>

#include "evolve/evolution_display.h"
#include "rules/rule_display.h"
#include "tests/evolve/fixtures.h"
#include "tests/evolve/reference_step.h"
#include "tests/support/harness.h"

namespace kesh::test {
namespace {

// Generations in one display, one to a pixel row: rows 8 to 199.
constexpr int ROWS = 192;

// A random ring and a random rule whose 32 caption codes are the printable 'A' ... '`'.
void captionRule(Harness& h) {
    h.state() = randomState(51);
    setDefaults(h.state());
    // Code c fills the second half of the c-th group of 16 rule characters, highest bit first. For
    // 'A', 01000001, entries 9 and 15 become '1'; the first half of the group is left alone.
    for (int c = 0; c < 32; ++c)
        for (int bit = 0; bit < 8; ++bit) h.state().ruleText[16 * c + 8 + bit] = (('A' + c) >> (7 - bit)) & 1 ? '1' : '0';
}

// Generations 0 ... count-1 of the first 320 cells, from the ring as it stands.
std::vector<std::vector<uint8_t>> referenceRows(ProgramState s, int count) {
    // Works on its own copy of the state. The table has to be built anew because captionRule
    // changes only the rule's text.
    buildRuleTable(s);
    std::vector<std::vector<uint8_t>> rows;
    for (int r = 0; r < count; ++r) {
        // Saved before the step, so rows[0] is the ring as it was handed in.
        rows.push_back(firstCells(s.cells, Screen::PIXEL_COLUMNS));
        const std::vector<uint8_t> next = referenceRing(s, RING_SIZE);
        std::copy(next.begin(), next.end(), s.cells.begin());
    }
    return rows;
}

// `from` is the generation expected in the top row. Multiplying gives colour 0 for a 0 and
// colourOfOne for a 1, so this fits only rings without unknown cells.
void expectRowsShow(const Screen& screen, const std::vector<std::vector<uint8_t>>& rows, int from, int colourOfOne) {
    for (int r = 0; r < ROWS; ++r)
        for (int j = 0; j < Screen::PIXEL_COLUMNS; ++j)
            ASSERT_EQ(screen.pixel(8 + r, j), rows[from + r][j] * colourOfOne) << "row " << r << ", column " << j;
}

TEST(EvolutionDisplay, CaptionThen192GenerationsOfTheFirst320Cells) {
    Harness h;
    captionRule(h);
    // One row more than is drawn, to compare with the ring left afterwards.
    const auto rows = referenceRows(h.state(), ROWS + 1);
    showEvolution(h.session, 1);
    ASSERT_TRUE(h.screen.graphics());
    EXPECT_EQ(h.screen.charAt(0, 0), ':');
    for (int c = 0; c < 32; ++c) EXPECT_EQ(h.screen.charAt(0, 1 + c), 'A' + c) << c;
    EXPECT_EQ(h.screen.charAt(0, 33), ' ');
    expectRowsShow(h.screen, rows, 0, 3);
    // The ring comes back one generation past the last row drawn.
    EXPECT_EQ(firstCells(h.state().cells, Screen::PIXEL_COLUMNS), rows[ROWS]);
    EXPECT_EQ(h.keyboard.keysDelivered(), 0);
}

TEST(EvolutionDisplay, ASecondDisplayContinuesTheEvolution) {
    Harness h;
    captionRule(h);
    const auto rows = referenceRows(h.state(), 2 * ROWS);
    showEvolution(h.session, 0);
    showEvolution(h.session, 0);
    // The second display starts at generation 192, so its rows show generations 192 to 383.
    expectRowsShow(h.screen, rows, ROWS, 1);
}

TEST(EvolutionDisplay, AKeyStopsItAfterTheRowAndIsConsumed) {
    Harness h("{ahead}k");
    captionRule(h);
    const auto rows = referenceRows(h.state(), 2);
    showEvolution(h.session, 1);
    EXPECT_EQ(h.keyboard.keysDelivered(), 1);
    // One row was drawn and one generation made: the ring advances past the row at which the key
    // stopped it.
    EXPECT_EQ(firstCells(h.state().cells, Screen::PIXEL_COLUMNS), rows[1]);
    for (int j = 0; j < Screen::PIXEL_COLUMNS; ++j) ASSERT_EQ(h.screen.pixel(8, j), rows[0][j] * 3) << j;
    // Below the stop only the marker column shows, in colour 2.
    for (int row = 9; row < Screen::PIXEL_ROWS; ++row)
        for (int j = 0; j < Screen::PIXEL_COLUMNS; ++j) ASSERT_EQ(h.screen.pixel(row, j), j == 319 ? 2 : 0) << row << "," << j;
}

TEST(EvolutionDisplay, ColourSchemes) {
    // Cells 0, 1, 2 (unknown) side by side in the first row drawn; 3 draws no cells at all.
    struct Case {
        int scheme;
        // Indexed by cell value, so scheme 2 draws a 0 in colour 2, a 1 in colour 3 and an unknown
        // cell in colour 0.
        uint8_t colours[3];
    } cases[] = {{0, {0, 1, 2}}, {1, {0, 3, 2}}, {2, {2, 3, 0}}, {3, {0, 0, 0}}, {-1, {0, 0, 0}}};
    for (const Case& c : cases) {
        Harness h;
        h.state() = randomState(52);
        for (int j = 0; j < RING_SIZE; ++j) h.state().cells[j] = static_cast<uint8_t>(j < 320 ? j % 3 : 0);
        const auto rows = referenceRows(h.state(), ROWS + 1);
        showEvolution(h.session, c.scheme);
        // Column 319 is left out because the marker column stands there, and schemes that draw no
        // cells don't cover it.
        for (int j = 0; j < 319; ++j) ASSERT_EQ(h.screen.pixel(8, j), c.colours[j % 3]) << "scheme " << c.scheme << ", column " << j;
        // Drawn or not, the generations advance.
        EXPECT_EQ(firstCells(h.state().cells, Screen::PIXEL_COLUMNS), rows[ROWS]) << "scheme " << c.scheme;
    }
}

TEST(EvolutionDisplay, AQuietRingIsSolidMagentaInSchemeTwoAndBlackInSchemeZero) {
    for (auto [scheme, colour] : {std::pair{2, 2}, std::pair{0, 0}}) {
        Harness h;
        h.state() = randomState(53);
        h.state().cells.fill(0);
        // Every window gives 0, so the ring stays all 0 through every generation.
        setRule(h.state(), [](int) { return false; });
        showEvolution(h.session, scheme);
        // Column 319 is included here: in scheme 0 it must be black, so the cells drawn have to
        // replace the marker in every row.
        for (int row = 8; row < Screen::PIXEL_ROWS; ++row)
            for (int j = 0; j < Screen::PIXEL_COLUMNS; ++j) ASSERT_EQ(h.screen.pixel(row, j), colour) << row << "," << j;
    }
}

}  // namespace
}  // namespace kesh::test
