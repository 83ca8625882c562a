/*
 * Drives the workbench through the complete program from a scripted keyboard and checks the final
 * screen. It covers what depends on the surrounding menu: entering with 't', leaving with Enter
 * and finding the parameters unchanged on return.
 */
#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace kesh::test {
namespace {

// Row r of a screen's text dump.
std::string rowOf(const std::string& text, int r) {
    // Skips r newlines. The dump must contain that many: a failed find gives npos, and npos + 1
    // wraps to 0, which would silently restart at row 0.
    size_t start = 0;
    for (int k = 0; k < r; ++k) start = text.find('\n', start) + 1;
    return text.substr(start, text.find('\n', start) - start);
}

// The whole program: the first key leaves the banner, 't' opens the workbench.
TEST(WorkbenchScenario, OpensOnTheSheetAndShowsTheHelp) {
    ProgramRun run("xt?");
    const std::string text = run.run();
    const Screen& screen = run.endScreen();
    ASSERT_TRUE(screen.graphics());
    EXPECT_EQ(screen.charAt(0, 36), '?');
    EXPECT_EQ(screen.charAt(0, 38), '?');
    EXPECT_EQ(rowOf(text, 3), "a,h     - a priori estimates, entropy");
    EXPECT_EQ(rowOf(text, 11), "/?(clear screen, show menu), <cr>(exit)");
}

TEST(WorkbenchScenario, ParametersOutliveTheVisitAndTheMenuIsRedrawn) {
    // The space after each number ends it, so the Enter that follows is a command and leaves the
    // workbench.
    ProgramRun back("xtB250 I4 {Enter}");
    const std::string menu = back.run();
    EXPECT_FALSE(back.endScreen().graphics());
    EXPECT_EQ(rowOf(menu, 0), "      00000000000000001111111111111111");
    EXPECT_EQ(back.state().pl, 250);

    // A new program replays the same keys and then enters again, so the sheet can show 250 and 4
    // only if leaving kept them.
    ProgramRun again("xtB250 I4 {Enter}t");
    const std::string sheet = again.run();
    EXPECT_TRUE(again.endScreen().graphics());
    EXPECT_EQ(rowOf(sheet, 3), " Tue Dec 22 14:00:00 2026");
    EXPECT_EQ(rowOf(sheet, 6), " bi =      4: bernstein index    (I)");
    EXPECT_EQ(rowOf(sheet, 8), " pl =    250: line freq 1's mils (B)");
}

}  // namespace
}  // namespace kesh::test
