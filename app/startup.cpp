#include "app/program.h"
#include "app/run_files.h"
#include "line/line.h"
#include "line/line_view.h"
#include "rules/rule_display.h"
#include "rules/rule_tables.h"

namespace kesh {

void showBanner(Screen& screen) {
    static constexpr struct {
        int row;
        const char* text;
    } kBanner[] = {
        {4, "          ********* KESH in One Dimension *********"},
        {6, "Two States - Black(0), Cyan(1)."},
        {8, "Fourth neighbors - four on each side, nine altogether."},
        {10, "Complete transition rule - random, edited, or stored."},
        {12, "Initial Cellular Array - random, edited, or patterned."},
        {14, "Submenus in options t(probabilities) and d(de Bruijn)"},
        {15, "will be displayed in response to typing ?"},
        {17, "Use any key to terminate a display in progress."},
        {21, "Now, ... press any key to continue."},
    };
    screen.setVideoMode(3);
    for (const auto& line : kBanner) {
        screen.setCursor(0, line.row, 0);
        screen.putText(line.text);
    }
}

void waitAtBanner(Session& s) {
    // Every poll that finds no key stirs the generator: how long the user waits decides the
    // first random rule and line.
    while (!s.keyboard.keyReady()) s.random.rand();
    s.keyboard.readKey();
}

void startUp(Session& s, RunFiles* files) {
    s.screen.setVideoMode(3);
    s.screen.scrollWindow(0, 0, 5, 71, 0, 3);
    s.screen.scrollWindow(19, 0, 24, 71, 0, 3);
    const int stored = s.random.rand() % 4;
    s.state.chooserRow = static_cast<int16_t>(stored);
    s.state.chooserColumn = 1;
    showStoredRuleNumber(s, stored + 1);
    loadStoredRule(s.state, stored);
    ruleFromBornLive(s.state);
    randomLine(s.state, s.random, s.state.pl);
    fillSpaces(s.state.ruleMask.data(), RULE_SIZE);
    // A rule, line or session given to the program takes the place of the random choices.
    if (files) {
        const auto applied = files->applyStartFiles(s);
        if (applied.screenPutBack) return;
        if (applied.storedRule != 0) {
            showStoredRuleNumber(s, applied.storedRule);
            s.state.chooserRow = static_cast<int16_t>(applied.storedRule - 1);
        } else if (applied.ruleChanged) {
            clearNumberFields(s);
        }
    }
    showRule(s);
    showLine(s);
}

void runProgram(Session& s, RunFiles* files) {
    s.files = files;
    setDefaults(s.state);
    s.screen.setPalette(1);
    showBanner(s.screen);
    try {
        waitAtBanner(s);
        startUp(s, files);
        runMainLoop(s, files);
    } catch (const InputEnded&) {
        // The input ended (a script ran out, the window closed): end as the user's 'q' does.
    }
    if (files) files->finish(s);
    s.screen.setVideoMode(3);
}

}  // namespace kesh
