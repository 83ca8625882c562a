#include <gtest/gtest.h>

#include "line/line.h"
#include "line/line_view.h"
#include "rules/rule_display.h"
#include "rules/rule_editors.h"
#include "rules/rule_tables.h"
#include "tests/support/harness.h"

namespace kesh::test {
namespace {

std::string repeat(const std::string& keys, int count) {
    std::string out;
    for (int k = 0; k < count; ++k) out += keys;
    return out;
}

// A harness on the menu screen with stored rule 1 and a random line, as after start-up.
struct Menu : Harness {
    explicit Menu(const std::string& script) : Harness(script) {
        screen.setVideoMode(3);
        loadStoredRule(state(), 0);
        ruleFromBornLive(state());
        fillSpaces(state().ruleMask.data(), RULE_SIZE);
        randomLine(state(), session.random, 500);
        showRule(session);
    }
    std::string cells(int row, int from, int count) const {
        std::string out;
        for (int c = from; c < from + count; ++c) out += static_cast<char>(screen.charAt(row, c));
        return out;
    }
};

TEST(CompleteRuleEditor, DigitsMovesAndWrapAtTheEnds) {
    {  // '1' at once: entry 0, echoed in attribute 3, cursor on entry 1 at column 7
        Menu h("1");
        EXPECT_THROW(editRule(h.session), InputEnded);
        EXPECT_EQ(h.state().ruleText[0], '1');
        EXPECT_EQ(h.screen.charAt(5, 6), '1');
        EXPECT_EQ(h.screen.attrAt(5, 6), 3);
        EXPECT_EQ(h.screen.cursorRow(), 5);
        EXPECT_EQ(h.screen.cursorColumn(), 7);
    }
    {  // Left at entry 0 goes to entry 511 with the column kept at 6
        Menu h("{Left}1");
        EXPECT_THROW(editRule(h.session), InputEnded);
        EXPECT_EQ(h.state().ruleText[511], '1');
        EXPECT_EQ(h.state().ruleText[0], '0');
        EXPECT_EQ(h.screen.charAt(5, 6), '1');
        EXPECT_EQ(h.screen.cursorColumn(), 7);
    }
    {  // 512 digits bring the entry round to 0 while the column stops at 518 (row 11, column 38)
        Menu h(repeat("1", 512) + "0");
        EXPECT_THROW(editRule(h.session), InputEnded);
        EXPECT_EQ(h.state().ruleText[0], '0');
        EXPECT_EQ(h.state().ruleText[1], '1');
        EXPECT_EQ(std::string(h.state().ruleText.begin() + 1, h.state().ruleText.end()), std::string(511, '1'));
        EXPECT_EQ(h.screen.charAt(11, 38), '0');
        EXPECT_EQ(h.screen.cursorRow(), 5);
        EXPECT_EQ(h.screen.cursorColumn(), 518);
    }
}

TEST(CompleteRuleEditor, MarksFixedAndFree) {
    Menu h("{Up}{Right}{Ctrl-K}{Down}{Right}{Right}{Up} {Up}{Ctrl-J}{Enter}");
    editRule(h.session);
    std::string marks(h.state().ruleMask.begin(), h.state().ruleMask.begin() + 6);
    EXPECT_EQ(marks, "+  +  ");
}

TEST(CompleteRuleEditor, PlacesPastColumn79ContinueBelowAndTheScreenComesBack) {
    const std::string menuKeys = repeat("{Right}", 80) + "1";  // entry 80, column 86
    Menu h(menuKeys + "{Enter}");
    showLine(h.session);
    const Screen before = h.screen;

    // While editing: the places from column 38 on are cleared and the digit shows on row 6.
    Menu during(menuKeys);
    showLine(during.session);
    EXPECT_THROW(editRule(during.session), InputEnded);
    EXPECT_EQ(during.state().ruleText[80], '1');
    EXPECT_EQ(during.screen.charAt(6, 6), '1');
    EXPECT_EQ(during.screen.attrAt(6, 6), 3);
    EXPECT_EQ(during.cells(5, 38, 42), std::string(42, ' '));
    EXPECT_EQ(during.cells(7, 0, 80), std::string(80, ' '));
    EXPECT_EQ(during.cells(11, 0, 39), std::string(39, ' '));
    EXPECT_EQ(during.screen.charAt(11, 39), cellChar(during.state().cells[39]));
    EXPECT_EQ(during.screen.cursorRow(), 5);
    EXPECT_EQ(during.screen.cursorColumn(), 87);

    // On Enter every place it cleared is as it was, attributes too.
    editRule(h.session);
    for (int row = 5; row < 25; ++row)
        for (int c = row == 5 ? 38 : 0; c < 80; ++c) {
            ASSERT_EQ(h.screen.charAt(row, c), before.charAt(row, c)) << row << "," << c;
            ASSERT_EQ(h.screen.attrAt(row, c), before.attrAt(row, c)) << row << "," << c;
        }
}

TEST(BornLiveEditor, RowsFinishByEnterOrNineDigits) {
    {  // two Enters: nothing changes
        Menu h("{Enter}{Enter}");
        const auto before = h.state().bornLive;
        showBornLive(h.session);
        editBornLive(h.session);
        EXPECT_EQ(h.state().bornLive, before);
    }
    {  // nine digits per row, straight through
        Menu h("111111111000000000");
        showBornLive(h.session);
        editBornLive(h.session);
        EXPECT_EQ(bornLiveNumber(h.state(), 0), 511);
        EXPECT_EQ(bornLiveNumber(h.state(), 1), 0);
        EXPECT_EQ(h.cells(3, 57, 9), "111111111");
        EXPECT_EQ(h.screen.attrAt(3, 57), 4);
        EXPECT_EQ(h.screen.attrAt(4, 65), 4);
    }
    {  // Left stops at 0, Up and Down wrap the row and keep the column
        Menu h("{Left}1{Up}1{Down}{Down}1{Right}{Ctrl-K}1");
        showBornLive(h.session);
        EXPECT_THROW(editBornLive(h.session), InputEnded);
        EXPECT_EQ(std::string(h.state().bornLive[0].data(), 9), "100111100");
        EXPECT_EQ(std::string(h.state().bornLive[1].data(), 9), "011010010");
        EXPECT_EQ(h.screen.attrAt(4, 58), 4);  // typed
        // The entry under the cursor is shown in attribute 3: born row, count 5.
        EXPECT_EQ(h.screen.attrAt(3, 62), 3);
    }
}

TEST(ShortFormEditors, RandomDigitsEightBitsPerDraw) {
    // Seed 1 draws 16838 (low byte 11000110) and 5758 (low bits ...10).
    {
        Menu h("{Down}x{Enter}{Enter}");
        h.session.random.seed(1);
        showBornLive(h.session);
        editBornLive(h.session);
        EXPECT_EQ(std::string(h.state().bornLive[1].data(), 9), "011000110");
        EXPECT_EQ(h.cells(4, 57, 9), "011000110");
        EXPECT_EQ(std::string(h.state().bornLive[0].data(), 9), "000101100");
    }
    {
        Menu h("1x{Enter}");
        h.session.random.seed(1);
        showTotalistic(h.session);
        editTotalistic(h.session);
        EXPECT_EQ(std::string(h.state().totalRule.data(), 10), "0110001101");
        EXPECT_EQ(h.cells(3, 56, 10), "0110001101");
    }
}

TEST(TotalisticEditor, TenDigitsEndItWithoutEnter) {
    Menu h("1{Left}{Backspace}{Right}1 1011111q");
    showTotalistic(h.session);
    editTotalistic(h.session);
    EXPECT_EQ(std::string(h.state().totalRule.data(), 10), "1101011111");
    EXPECT_EQ(h.keyboard.keysDelivered(), 13);  // the 'q' is left for the menu
}

TEST(StoredRuleChooser, PlacesMovesAndTheAnswer) {
    struct Case {
        int row, column;
        const char* keys;
        int place;
    } cases[] = {
        {6, 1, "{Enter}", 7},       {6, 1, "{Right}{Enter}", 27}, {0, 1, "{Up}{Enter}", 20},
        {19, 32, "{Down}{Enter}", 21}, {5, 32, "<{Ctrl-L}{Enter}", 1}, {5, 1, "> {Backspace}{Left}z{Enter}", 40},
        {3, 1, "{Ctrl-J}{Ctrl-K}{Ctrl-K}{Enter}", 3},
    };
    for (const auto& c : cases) {
        Menu h(c.keys);
        h.state().chooserRow = static_cast<int16_t>(c.row);
        h.state().chooserColumn = static_cast<int16_t>(c.column);
        EXPECT_EQ(chooseStoredRule(h.session), c.place) << c.keys;
        EXPECT_EQ(h.text(), std::string(25, '\n')) << "cleared on leaving";
    }
    // A cursor off the places (a state from outside) starts at the first row or column.
    const Case outside[] = {{20, 1, "{Enter}", 1}, {-1, 32, "{Enter}", 21}, {3, 2, "{Enter}", 4}, {32767, -32768, "{Up}{Enter}", 20}};
    for (const auto& c : outside) {
        Menu h(c.keys);
        h.state().chooserRow = static_cast<int16_t>(c.row);
        h.state().chooserColumn = static_cast<int16_t>(c.column);
        EXPECT_EQ(chooseStoredRule(h.session), c.place) << c.row << "," << c.column;
    }
    // The screen it shows.
    Menu h("");
    h.state().chooserRow = 2;
    h.state().chooserColumn = 32;
    EXPECT_THROW(chooseStoredRule(h.session), InputEnded);
    EXPECT_EQ(h.cells(0, 0, 5), " 1 - ");
    EXPECT_EQ(h.cells(3, 0, 5), " 4 - ");
    EXPECT_EQ(h.cells(4, 0, 5), " 5   ");
    EXPECT_EQ(h.cells(10, 0, 3), "11 ");
    EXPECT_EQ(h.cells(19, 0, 3), "20 ");
    EXPECT_EQ(h.cells(0, 32, 4), "21  ");
    EXPECT_EQ(h.cells(19, 32, 4), "40  ");
    EXPECT_EQ(h.row(21), "move cursor with arrows, select with <cr>");
    EXPECT_EQ(h.row(22), "position at top with <, bottom with >.");
    EXPECT_EQ(h.screen.cursorRow(), 2);
    EXPECT_EQ(h.screen.cursorColumn(), 32);
}

}  // namespace
}  // namespace kesh::test
