/*
 * Plays scripted keys into the main loop and checks the rule and the screen they leave behind.
 * Loop prepares a session with a known rule, and run feeds it the script until the keys are used
 * up. Expected rules are either written out or built by calling the rule functions on a second
 * ProgramState. Random commands are checked by replaying a copy of the session's generator, which
 * has to be taken before the run.
 */
#include <gtest/gtest.h>

#include "rules/rule_display.h"
#include "rules/rule_tables.h"
#include "tests/support/harness.h"

namespace kesh::test {
namespace {

std::string text(const ProgramState& s) { return std::string(s.ruleText.begin(), s.ruleText.end()); }

std::string cells(const Screen& screen, int row, int from, int count) {
    std::string out;
    for (int c = from; c < from + count; ++c) out += static_cast<char>(screen.charAt(row, c));
    return out;
}

// The main loop from a menu with stored rule 2 loaded and every entry free.
struct Loop : Harness {
    // The order matters: loading fills only the born/live rows, from which ruleFromBornLive then
    // derives the 512 entries. Stored rules are indexed from 0 here, so index 1 is rule 2.
    explicit Loop(const std::string& script) : Harness(script) {
        screen.setVideoMode(3);
        loadStoredRule(state(), 1);
        ruleFromBornLive(state());
        fillSpaces(state().ruleMask.data(), RULE_SIZE);
    }
    void run() {
        // These scripts hold no quit key, so the loop ends by the exception raised when the input
        // runs out. Catching it keeps state and screen for the checks.
        try {
            runMainLoop(session);
        } catch (const InputEnded&) {
        }
    }
};

TEST(RuleCommands, TotalisticByNumber) {
    // A key that is no digit ends the number, and with nothing typed it is 0. Counts 0 to 9 use
    // ten bits, so 1024 (bit 10 alone) acts as 0, and 66559 = 65536 + 1023 acts as 1023.
    struct Case {
        const char* keys;
        char every;
        const char* field;
    } cases[] = {{"@z", '0', "(T- 0)  "}, {"@1023{Enter}", '1', "(T-1023)"}, {"@1024{Enter}", '0', "(T- 0)  "},
                 {"@66559{Enter}", '1', "(T-1023)"}};
    for (const auto& c : cases) {
        Loop h(c.keys);
        h.run();
        EXPECT_EQ(text(h.state()), std::string(512, c.every)) << c.keys;
        EXPECT_EQ(cells(h.screen, 5, 42, 8), c.field) << c.keys;
        EXPECT_EQ(cells(h.screen, 6, 42, 11), "(S-203,58) ") << c.keys;
        EXPECT_EQ(h.screen.cursorRow(), 7);
        EXPECT_EQ(h.screen.cursorColumn(), 0);
    }
}

TEST(RuleCommands, RuleFromTheBitsOfATypedNumber) {
    // Bit i of the 16-bit number becomes entry i. 70000 - 65536 = 4464 = 4096 + 256 + 64 + 32 +
    // 16, which sets entries 12, 8, 6, 5 and 4.
    struct Case {
        const char* keys;
        std::string low;  // entries 0 ... 16; every later entry is '0'
        const char* field;
    } cases[] = {
        {"w1{Enter}", "1" + std::string(16, '0'), "  1   "},
        {"w65535{Enter}", std::string(16, '1') + "0", "65535 "},
        {"w70000{Enter}", "00001110100010000", "4464  "},  // 70000 wraps to 4464
        {"w40000{Enter}", "00000010001110010", "40000 "},  // shown without sign, as the rule takes it
    };
    for (const auto& c : cases) {
        Loop h(c.keys);
        h.run();
        EXPECT_EQ(text(h.state()), c.low + std::string(495, '0')) << c.keys;
        EXPECT_EQ(cells(h.screen, 2, 40, 6), c.field) << c.keys;
    }
}

TEST(RuleCommands, RandomFreeEntriesKeepFixedOnesAndRandomRuleTakesAll) {
    {  // x after marking entry 5 fixed in the rule editor
        Loop h("r{Right}{Right}{Right}{Right}{Right}{Up}{Enter}x");
        // Both copies are taken before the run: the rule as loaded, and the generator at the
        // position from which x will draw.
        ProgramState expected = h.state();
        Random random = h.session.random;
        h.run();
        EXPECT_EQ(h.state().ruleText[5], expected.ruleText[5]);
        // The mark must be set before the replay, or entry 5 would be redrawn here but not in the
        // session.
        expected.ruleMask[5] = FIXED_MARK;
        randomFreeEntries(expected, random);
        EXPECT_EQ(text(h.state()), text(expected));
    }
    {  // every entry fixed: x changes nothing
        Loop h("x");
        h.state().ruleMask.fill(FIXED_MARK);
        const std::string before = text(h.state());
        h.run();
        EXPECT_EQ(text(h.state()), before);
    }
    // At the two ends of pr the result does not depend on the draws. The mask is fully fixed, so a
    // uniform rule also shows that X ignores it.
    for (auto [pr, every] : {std::pair{0, '0'}, {1000, '1'}}) {
        Loop h("X");
        h.state().pr = static_cast<int16_t>(pr);
        h.state().ruleMask.fill(FIXED_MARK);
        h.run();
        EXPECT_EQ(text(h.state()), std::string(512, every)) << pr;
    }
    {  // X with pr 500: one draw per entry, all 512 of them
        Loop h("X");
        Random random = h.session.random;
        h.run();
        ProgramState expected;
        randomDigits(random, expected.ruleText.data(), 500, RULE_SIZE);
        EXPECT_EQ(text(h.state()), text(expected));
        // The next draw agrees only if the command left the generator where 512 draws leave it; a
        // further draw would shift later random lines.
        EXPECT_EQ(h.session.random.rand(), random.rand());
    }
}

TEST(RuleCommands, MirrorTwiceIsMirrorOnce) {
    // Both loops start with X, so the comparison relies on each new harness starting its generator
    // in the same state.
    Loop once("XY");
    once.run();
    for (int i = 0; i < RULE_SIZE; ++i) ASSERT_EQ(once.state().ruleText[mirrorIndex(i)], once.state().ruleText[i]);
    Loop twice("XYY");
    twice.run();
    EXPECT_EQ(text(twice.state()), text(once.state()));
}

TEST(RuleCommands, StoredRuleFromTheChooserIsClamped) {
    // Row 0 gives rule 1, and Down from row 1 reaches row 2, rule 3. Row 6 would be a seventh rule
    // and is held to 4, as is column 32.
    struct Case {
        int row, column;
        const char* keys;
        int stored;
    } cases[] = {{6, 1, "#{Enter}", 4}, {0, 1, "#{Enter}", 1}, {2, 32, "#{Enter}", 4}, {1, 1, "#{Down}{Enter}", 3}};
    for (const auto& c : cases) {
        Loop h(c.keys);
        h.state().chooserRow = static_cast<int16_t>(c.row);
        h.state().chooserColumn = static_cast<int16_t>(c.column);
        h.run();
        ProgramState expected;
        loadStoredRule(expected, c.stored - 1);
        ruleFromBornLive(expected);
        EXPECT_EQ(h.state().bornLive, expected.bornLive) << c.keys;
        EXPECT_EQ(text(h.state()), text(expected)) << c.keys;
        EXPECT_EQ(h.screen.charAt(1, 42), '0' + c.stored) << c.keys;
        EXPECT_EQ(h.screen.charAt(5, 0), 'R') << "rule redrawn";
        EXPECT_NE(h.screen.charAt(11, 0), ' ') << "line redrawn";
    }
}

TEST(RuleCommands, EditorsRedrawTheRuleAndClearTheNumberFields) {
    // w7 fills the entered-number field first, so that the S editor has something to clear. Nine
    // 1s on the born row make 511, while the live number stays 58.
    Loop h("w7{Enter}S111111111{Enter}");
    h.run();
    EXPECT_EQ(bornLiveNumber(h.state(), 0), 511);
    EXPECT_EQ(h.state().ruleText[0], '1');  // born row, count 0
    EXPECT_EQ(cells(h.screen, 2, 40, 6), "      ");
    EXPECT_EQ(cells(h.screen, 6, 42, 11), "(S-511,58) ");

    // No Enter follows the ten digits, yet the rule already holds them when the input ends.
    Loop t("T1111111111");
    t.run();
    EXPECT_EQ(text(t.state()), std::string(512, '1'));
    EXPECT_EQ(cells(t.screen, 5, 42, 8), "(T-1023)");
}

}  // namespace
}  // namespace kesh::test
