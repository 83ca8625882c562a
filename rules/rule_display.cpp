/*
 * Draws the rule area by placing the cursor on the session's screen and writing text built from
 * the rule and its short forms in the program state, which it only reads. Output follows the
 * cursor, so each piece is positioned first, and the functions that place a table or number field
 * leave the cursor where input or later output can continue.
 */
#include "rules/rule_display.h"

#include "rules/rule_tables.h"

namespace kesh {

namespace {

constexpr int NUMBER_COLUMN = 40;
// clearNumberFields blanks six columns; a number is written over all six so that no digit of
// a longer number shown before stays behind.
constexpr int NUMBER_FIELD_WIDTH = 6;

// Read downwards, the five digits above a glyph are its group number, the index's bits 8 to 4:
// above group 5 stands 00101. The six leading blanks match the width of "Rule: ".
constexpr const char* kHeaderRows[] = {
    "      00000000000000001111111111111111", "      00000000111111110000000011111111",
    "      00001111000011110000111100001111", "      00110011001100110011001100110011",
    "      01010101010101010101010101010101",
};

constexpr const char* kHelpRows[] = {
    "    r(rule), l(line), #nn(stored), g(graph), q(quit), t(prob),",
    "         x(rand rule), y(rand line), u(unit line), d(deBruijn)",
    "         @nn(tot/rule), $nn(12 tot/rules), T(ed tot/rule).",
};

void showNumberAt(Session& s, int row, int n) {
    s.screen.setCursor(0, row, NUMBER_COLUMN);
    // A 7 is written as two blanks and the digit, then three more blanks fill the field.
    for (int written = s.screen.printf("%3d", n); written < NUMBER_FIELD_WIDTH; ++written) s.screen.putChar(' ', 1);
    s.screen.setCursor(0, row, NUMBER_COLUMN);
}

// The digit rows carry no terminating zero, so the length has to be passed.
void putChars(Session& s, const char* chars, int count) {
    for (int k = 0; k < count; ++k) s.screen.putChar(static_cast<uint8_t>(chars[k]), 1);
}

}  // namespace

int ruleGlyph(const ProgramState& state, int group) {
    int v = 0;
    // The first entry read ends up highest and the mask drops the group's first eight: a lone '1'
    // at 16c+15 gives code 1, at 16c+8 code 128.
    for (int i = 16 * group; i < 16 * group + 16; ++i) v = 2 * v + (state.ruleText[i] - '0');
    return v & 0xFF;
}

void showRuleGlyphs(Session& s) {
    // Through the teletype, so codes 7, 8, 10 and 13 act as controls and move the rest.
    for (int c = 0; c < 32; ++c) s.screen.putChar(ruleGlyph(s.state, c), 1);
}

void showRule(Session& s) {
    Screen& screen = s.screen;
    for (int row = 0; row < 5; ++row) {
        screen.setCursor(0, row, 0);
        screen.putText(kHeaderRows[row]);
    }
    screen.setCursor(0, 5, 0);
    screen.putText("Rule: ");
    showRuleGlyphs(s);

    // Control codes among the glyphs may have moved the cursor, so it is placed afresh. Eight
    // blanks cover the longest text, (T-1023), and remove the number of a rule shown before.
    screen.setCursor(0, 5, 42);
    screen.putText("        ");
    screen.setCursor(0, 5, 42);
    // The form is tested on ruleText but the number is read from totalRule, so the two must agree
    // before the call; the same holds for bornLive below.
    if (isTotalisticForm(s.state)) screen.printf("(T-%2d)", totalisticNumber(s.state));

    screen.setCursor(0, 6, 42);
    screen.putText("           ");
    screen.setCursor(0, 6, 42);
    if (isBornLiveForm(s.state)) screen.printf("(S-%2d,%2d)", bornLiveNumber(s.state, 0), bornLiveNumber(s.state, 1));

    for (int k = 0; k < 3; ++k) {
        screen.setCursor(0, 7 + k, 0);
        screen.putText(kHelpRows[k]);
    }
    screen.setCursor(0, 7, 0);
}

void showBornLiveRow(Session& s, int r) { putChars(s, s.state.bornLive[r].data(), 9); }

void showTotalisticRow(Session& s) { putChars(s, s.state.totalRule.data(), 10); }

void showBornLive(Session& s) {
    s.screen.setCursor(0, 2, 50);
    s.screen.putText("       012345678");
    s.screen.setCursor(0, 3, 50);
    s.screen.putText("born:  ");
    showBornLiveRow(s, 0);
    s.screen.setCursor(0, 4, 50);
    s.screen.putText("live:  ");
    showBornLiveRow(s, 1);
    // Column 57 is 50 plus the seven characters of the label, the place of the first digit.
    s.screen.setCursor(0, 3, 57);
}

void showTotalistic(Session& s) {
    s.screen.setCursor(0, 2, 50);
    s.screen.putText("      0123456789");
    s.screen.setCursor(0, 3, 50);
    s.screen.putText("rule: ");
    showTotalisticRow(s);
    s.screen.setCursor(0, 3, 56);
}

void showStoredRuleNumber(Session& s, int n) { showNumberAt(s, 1, n); }

void showEnteredNumber(Session& s, int n) { showNumberAt(s, 2, n); }

void clearNumberFields(Session& s) {
    s.screen.setCursor(0, 1, NUMBER_COLUMN);
    s.screen.putText("      ");
    s.screen.setCursor(0, 2, NUMBER_COLUMN);
    s.screen.putText("      ");
    s.screen.setCursor(0, 5, 0);
}

}  // namespace kesh
