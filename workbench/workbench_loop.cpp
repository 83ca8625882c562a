#include "rules/rule_display.h"
#include "rules/rule_tables.h"
#include "state/loop_files.h"
#include "workbench/command_table.h"
#include "workbench/workbench.h"

namespace kesh {

namespace {

constexpr int PROMPT_COLUMN = 36;
constexpr int ECHO_COLUMN = 38;

// The rule in its shortest form. Row 0 is not cleared first: after a change to a shorter
// form the tail of the longer one stays until the whole screen is cleared.
void showStatusRow(Session& s) {
    Screen& screen = s.screen;
    screen.setCursor(0, 0, 0);
    screen.putChar(':', 2);
    if (isTotalisticForm(s.state)) {
        screen.putText("  T: ");
        showTotalisticRow(s);
        screen.putText("     TIRMOS");
    } else if (isBornLiveForm(s.state)) {
        screen.putText("  S: ");
        showBornLiveRow(s, 0);
        screen.putText(",");
        showBornLiveRow(s, 1);
        screen.putText("    TIRMOS");
    } else {
        showRuleGlyphs(s);
    }
}

}  // namespace

void runWorkbench(Session& s) {
    Screen& screen = s.screen;
    if (!(s.files && s.files->resumeScreen(s, Place::Workbench))) {
        screen.setVideoMode(4);
        screen.setPalette(2);
        showParameterSheet(s);
    }
    for (;;) {
        showStatusRow(s);
        screen.setCursor(0, 0, PROMPT_COLUMN);
        screen.putChar('?', 2);
        const int key = readLoopKey(s, Place::Workbench, [&s] { showParameterSheet(s); });
        if (key == keys::ENTER) break;
        screen.setCursor(0, 0, ECHO_COLUMN);
        screen.putChar(key, 2);
        screen.setCursor(0, 0, PROMPT_COLUMN);
        screen.putChar(' ', 0);
        runWorkbenchCommand(s, key);
    }
    screen.setPalette(1);
    screen.setVideoMode(3);
}

}  // namespace kesh
