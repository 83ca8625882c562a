/*
 * Checks what the rule display functions leave on the text screen, cell by cell, and where they
 * park the cursor. Each test fills the state directly, calls a show function and reads the screen
 * back as raw codes. The display reads derived data, so the 512 entries have to be rebuilt from a
 * short form before showRule is called. The fixture gives each test a new harness already in text
 * mode.
 */
#include <gtest/gtest.h>

#include "rules/rule_display.h"
#include "rules/rule_tables.h"
#include "tests/support/harness.h"

namespace kesh::test {
namespace {

struct Display : ::testing::Test {
    // Mode 3 is the 80 by 25 colour text mode, which fixes the columns used below.
    Display() { h.screen.setVideoMode(3); }
    // Screen row `row` from column `from` on, `count` cells, as raw codes.
    std::string cells(int row, int from, int count) {
        std::string out;
        for (int c = from; c < from + count; ++c) out += static_cast<char>(h.screen.charAt(row, c));
        return out;
    }
    // Goes from number to count table to the 512 entries, and only then to the screen; skipping
    // the middle step would show the previous rule.
    void totalistic(int n) {
        totalisticFromNumber(h.state(), n);
        ruleFromTotalistic(h.state());
        showRule(h.session);
    }
    Harness h;
};

TEST_F(Display, TheRuleAreaAsLaidOut) {
    loadStoredRule(h.state(), 0);
    ruleFromBornLive(h.state());
    showRule(h.session);
    // Rows 0 to 4 spell the group number of each glyph column in binary, highest bit on top:
    // column 6 is group 0 and column 37 is group 31. Row 5 is null because it holds raw glyph
    // codes, which are checked separately.
    const char* rows[] = {
        "      00000000000000001111111111111111",
        "      00000000111111110000000011111111",
        "      00001111000011110000111100001111",
        "      00110011001100110011001100110011",
        "      01010101010101010101010101010101",
        nullptr,
        "                                          (S-104,150)",
        "    r(rule), l(line), #nn(stored), g(graph), q(quit), t(prob),",
        "         x(rand rule), y(rand line), u(unit line), d(deBruijn)",
        "         @nn(tot/rule), $nn(12 tot/rules), T(ed tot/rule).",
    };
    for (int r = 0; r < 10; ++r) {
        if (!rows[r]) continue;
        EXPECT_EQ(h.row(r), rows[r]) << r;
    }
    EXPECT_EQ(cells(5, 0, 6), "Rule: ");
    EXPECT_EQ(cells(5, 38, 20), std::string(20, ' '));  // no T-number
    // Group 0 of stored rule 1: entries 8 ... 15 have counts 1,2,2,3,2,3,3,4 on the born row.
    EXPECT_EQ(h.screen.charAt(5, 6), 0b00010110);
    for (int c = 0; c < 32; ++c) EXPECT_EQ(h.screen.charAt(5, 6 + c), ruleGlyph(h.state(), c)) << c;
    EXPECT_EQ(h.screen.cursorRow(), 7);
    EXPECT_EQ(h.screen.cursorColumn(), 0);
}

TEST_F(Display, TotalisticNumbersAndTheirFieldsClearedByTheNextRule) {
    loadStoredRule(h.state(), 1);
    totalistic(0);
    // Built by count, because a string literal would end at its first zero code.
    EXPECT_EQ(cells(5, 6, 32), std::string(32, '\0'));
    EXPECT_EQ(cells(5, 42, 8), "(T- 0)  ");
    EXPECT_EQ(cells(6, 42, 11), "(S-203,58) ");  // bornLive as it was: a totalistic rule has the form too

    totalistic(1023);
    EXPECT_EQ(cells(5, 6, 32), std::string(32, '\xff'));
    EXPECT_EQ(cells(5, 42, 8), "(T-1023)");

    ruleFromNumber(h.state(), 2);  // neither form; entry 1 is in the half that does not show
    showRule(h.session);
    EXPECT_EQ(cells(5, 6, 32), std::string(32, '\0'));
    // From column 38 to the right edge (38 + 42 = 80) nothing may remain, so a rule with neither
    // form erases both fields.
    EXPECT_EQ(cells(5, 38, 42), std::string(42, ' '));
    EXPECT_EQ(cells(6, 38, 42), std::string(42, ' '));
}

TEST_F(Display, ControlCodesInTheRuleRowActOnTheCursor) {
    // Group 0 carries the control code; every other group shows 'A' (entries 16c+9, 16c+15).
    struct Case {
        int code;
        int row, from;  // where the 31 'A's land
    } cases[] = {{7, 5, 6}, {8, 5, 5}, {10, 6, 6}, {13, 5, 0}};
    for (const auto& c : cases) {
        h.screen.setVideoMode(3);
        h.state().ruleText.fill('0');
        // Entry 15 - b of a group holds bit b of its glyph. 'A' is 65 = 64 + 1, bits 6 and 0,
        // hence entries 9 and 15.
        for (int g = 1; g < 32; ++g) h.state().ruleText[16 * g + 9] = h.state().ruleText[16 * g + 15] = '1';
        for (int bit = 0; bit < 8; ++bit)
            h.state().ruleText[15 - bit] = static_cast<char>('0' + ((c.code >> bit) & 1));
        // Guards the setup: if the code were packed differently, the cursor checks would test
        // another character.
        ASSERT_EQ(ruleGlyph(h.state(), 0), c.code);
        showRule(h.session);
        EXPECT_EQ(cells(c.row, c.from, 31), std::string(31, 'A')) << c.code;
    }
}

TEST_F(Display, NumberFields) {
    showStoredRuleNumber(h.session, 3);
    showEnteredNumber(h.session, 12345);
    EXPECT_EQ(cells(1, 40, 6), "  3   ");
    EXPECT_EQ(cells(2, 40, 6), "12345 ");
    EXPECT_EQ(h.screen.cursorRow(), 2);
    EXPECT_EQ(h.screen.cursorColumn(), 40);
    // A short number is padded to the full six cells, which is what removes the 12345 written
    // before.
    showEnteredNumber(h.session, 7);  // no digit of the longer number stays
    EXPECT_EQ(cells(2, 40, 6), "  7   ");
    clearNumberFields(h.session);
    EXPECT_EQ(cells(1, 40, 6), "      ");
    EXPECT_EQ(cells(2, 40, 6), "      ");
    // Clearing leaves the cursor at the start of the rule row, not in the field as showing a
    // number does.
    EXPECT_EQ(h.screen.cursorRow(), 5);
    EXPECT_EQ(h.screen.cursorColumn(), 0);
}

TEST_F(Display, ShortFormTables) {
    loadStoredRule(h.state(), 3);
    // Digits are shown from count 0 upward, the reverse of the binary literal: bits 0, 1 and 9
    // appear as 1100000001.
    totalisticFromNumber(h.state(), 0b1000000011);
    showBornLive(h.session);
    EXPECT_EQ(cells(2, 50, 16), "       012345678");
    EXPECT_EQ(cells(3, 50, 16), "born:  001100101");
    EXPECT_EQ(cells(4, 50, 16), "live:  100001001");
    EXPECT_EQ(h.screen.cursorRow(), 3);
    // The cursor waits on the first digit: column 50 plus a seven-cell label here, plus a six-cell
    // label in the totalistic table. With nine and ten digits, both tables end at column 65.
    EXPECT_EQ(h.screen.cursorColumn(), 57);
    showTotalistic(h.session);
    EXPECT_EQ(cells(2, 50, 16), "      0123456789");
    EXPECT_EQ(cells(3, 50, 16), "rule: 1100000001");
    EXPECT_EQ(h.screen.cursorRow(), 3);
    EXPECT_EQ(h.screen.cursorColumn(), 56);
}

}  // namespace
}  // namespace kesh::test
