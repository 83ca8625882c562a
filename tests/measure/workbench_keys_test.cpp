#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace kesh::test {
namespace {

// The whole program: a key at the banner, 't' into the workbench, then the keys under test.
TEST(WorkbenchKeys, MeasurementsFillWindowM) {
    struct Case {
        const char* keys;
        int row;
        const char* text;
    };
    const Case cases[] = {
        {"m", 4, "(Monte Carlo)"},
        {"M", 8, "average      = "},
        {"a", 10, "still  - "},
        {"*", 9, "0:0.000 1:0.000 2:0.000 3:0.000 4:0.000"},
        {"#100,500,900,200,600,100,", 10, "aa = -2.812, bb =  2.687, cc = -0.041"},
        {"n", 10, "0:"},
        {"N", 11, "5:"},
        {"n%500,0,", 9, "0:"},
    };
    for (const Case& c : cases) {
        ProgramRun run(std::string("xt") + c.keys);
        run.run();
        const std::string text = screenText(run.endScreen());
        size_t start = 0;
        for (int r = 0; r < c.row; ++r) start = text.find('\n', start) + 1;
        EXPECT_EQ(text.substr(start, std::string(c.text).size()), c.text) << c.keys;
    }
}

TEST(WorkbenchKeys, AKeyThatStopsADisplayIsNotACommand) {
    // 'p' stops at the 'm' typed ahead and consumes it: no Monte Carlo text follows.
    ProgramRun run("xtp{ahead}m");
    run.run();
    const Screen& screen = run.endScreen();
    EXPECT_EQ(screen.charAt(4, 1), 'A');  // still the parameter sheet's " AL = ..."
    EXPECT_EQ(screen.pixel(99, 109), 3);  // the middle box's frame
}

TEST(WorkbenchKeys, PlotsLandInTheirBoxes) {
    struct Case {
        const char* keys;
        int top, left, bottom, right;
    };
    const Case cases[] = {
        {"g", 99, 219, 199, 319}, {"p", 99, 109, 199, 209}, {"P", 99, 0, 199, 101},
        {"E", 99, 0, 199, 100},   {"K", 99, 0, 199, 100},  {"$", 99, 219, 199, 319},
        {"h", 99, 219, 199, 319},
    };
    for (const Case& c : cases) {
        ProgramRun run(std::string("xt") + c.keys);
        run.run();
        const Screen& screen = run.endScreen();
        int inside = 0, outside = 0;
        for (int r = 96; r < 200; ++r)
            for (int col = 0; col < 320; ++col) {
                const bool in = r >= c.top && r <= c.bottom && col >= c.left && col <= c.right;
                (in ? inside : outside) += screen.pixel(r, col) != 0;
            }
        EXPECT_GT(inside, 0) << c.keys;
        EXPECT_EQ(outside, 0) << c.keys;
    }
}

}  // namespace
}  // namespace kesh::test
