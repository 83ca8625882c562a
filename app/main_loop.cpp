/*
 * Reads one key at a time and carries out the command it stands for, until the user quits.
 * runMainLoop keeps 'g' and 'q' to itself, because these two can end the loop, and hands other
 * keys to runCommand. Commands change the rule or line in the session's state and then redraw the
 * view concerned, so the screen follows the state. A rule that arrives in a shorter form, stored
 * or totalistic, has to be converted to the full rule before it is shown or run.
 */
#include <algorithm>

#include "app/program.h"
#include "app/run_files.h"
#include "debruijn/debruijn_menu.h"
#include "evolve/evolution_display.h"
#include "evolve/generation.h"
#include "help/key_reference.h"
#include "line/line.h"
#include "line/line_editor.h"
#include "line/line_view.h"
#include "rules/rule_display.h"
#include "rules/rule_editors.h"
#include "rules/rule_tables.h"
#include "workbench/workbench.h"

namespace kesh {

namespace {

struct LoopState {
    int16_t answer = 'r';
};

void cursorToHelpRow(Session& s) { s.screen.setCursor(0, 7, 0); }

// 'g': the evolution display, then "y/n/cr". Returns false when the program is to end.
bool evolveAndPrompt(Session& s, LoopState& loop) {
    // Enter repeats the display; another key leaves the loop. After that only 'n' ends the
    // program, so 'y' and unlisted keys both lead back to the menu.
    do {
        showEvolution(s, s.colourScheme);
        s.screen.setCursor(0, 0, 0);
        s.screen.putText("?");
        s.screen.setCursor(0, 0, 34);
        s.screen.putText("y/n/cr");
        loop.answer = static_cast<int16_t>(s.keyboard.readKey());
    } while (loop.answer == keys::ENTER);
    // Set before the test for 'n', so that both ways out leave the screen in text mode.
    s.screen.setVideoMode(3);
    if (loop.answer == 'n') return false;
    showRule(s);
    showLine(s);
    return true;
}

// Places count from 1 on the screen but from 0 in the loader: place 4 loads entry 3. The
// conversion must come last, since it makes the full rule from what was just loaded.
void storedRule(Session& s, int place) {
    showStoredRuleNumber(s, place);
    loadStoredRule(s.state, place - 1);
    ruleFromBornLive(s.state);
}

void totalisticRule(Session& s, int n) {
    totalisticFromNumber(s.state, n);
    ruleFromTotalistic(s.state);
}

// '$' and 'D': each rule of a series on a fresh random line, in colour scheme 0; a key ends
// one display only.
void evolveOnARandomLine(Session& s) {
    randomLine(s.state, s.random, s.state.pl);
    showEvolution(s, 0);
}

// Runs twelve consecutive rule numbers: n = 100 gives 100 to 111. The last rule and its random
// line stay in the state afterwards.
void totalisticSeries(Session& s, int16_t n) {
    for (int j = 0; j < 12; ++j) {
        totalisticRule(s, static_cast<int16_t>(n + j));
        evolveOnARandomLine(s);
    }
}

void storedRuleSeries(Session& s) {
    for (int place = 1; place <= 4; ++place) {
        storedRule(s, place);
        evolveOnARandomLine(s);
    }
}

// Used after a series, whose last rule and line are what it shows.
void backToTheMenu(Session& s) {
    s.screen.setVideoMode(3);
    showRule(s);
    showLine(s);
}

// Runs the command of a menu key other than 'g' and 'q'; keys without a command do nothing.
void runCommand(Session& s, signed char key) {
    ProgramState& state = s.state;
    Keyboard& keyboard = s.keyboard;
    switch (key) {
        // The rule.
        case 'r':
            clearNumberFields(s);
            editRule(s);
            cursorToHelpRow(s);
            showRule(s);
            break;
        case 'S':
            clearNumberFields(s);
            showBornLive(s);
            editBornLive(s);
            // The editor works on the born/live tables; without this step the full rule would not
            // take up the edits.
            ruleFromBornLive(state);
            cursorToHelpRow(s);
            showRule(s);
            break;
        case 'T':
            clearNumberFields(s);
            showTotalistic(s);
            editTotalistic(s);
            ruleFromTotalistic(state);
            cursorToHelpRow(s);
            showRule(s);
            break;
        case '#':
            // Only the first four places hold stored rules.
            storedRule(s, std::clamp(chooseStoredRule(s), 1, 4));
            showRule(s);
            showLine(s);
            break;
        case '@':
            totalisticRule(s, keyboard.readNumber(0));
            showRule(s);
            cursorToHelpRow(s);
            break;
        case '$':
            totalisticSeries(s, keyboard.readNumber(0));
            backToTheMenu(s);
            break;
        case 'D':
            storedRuleSeries(s);
            backToTheMenu(s);
            break;
        case 'w': {
            // All sixteen bits, taken without sign, number the rule and the field alike.
            const auto n = static_cast<uint16_t>(keyboard.readNumber(0));
            // The conversion to unsigned turns -1 into 65535, and the field and the rule both get
            // that value.
            showEnteredNumber(s, n);
            ruleFromNumber(state, n);
            showRule(s);
            break;
        }
        case 'x':
            clearNumberFields(s);
            randomFreeEntries(state, s.random);
            showRule(s);
            break;
        case 'X':
            clearNumberFields(s);
            // Only the rule text is passed, not the mask, so no entry is held back.
            randomDigits(s.random, state.ruleText.data(), state.pr, RULE_SIZE);
            showRule(s);
            break;
        case 'Y':
            symmetrizeRule(state);
            showRule(s);
            break;

        // The line.
        case 'y':
            clearNumberFields(s);
            randomLine(state, s.random, state.pl);
            showLine(s);
            break;
        case 'u':
            clearNumberFields(s);
            unitLine(state);
            showLine(s);
            break;
        case '=':
            replicateWindow(state, 40);
            showLine(s);
            break;
        case '~':
            replicateWindow(state, 20);
            showLine(s);
            break;
        case 'l':
            clearNumberFields(s);
            editLine(s, VIEW_ROWS, VIEW_COLUMNS);
            cursorToHelpRow(s);
            showLine(s);
            break;

        // The evolution.
        case '.':
            // The table is built again for each step, because the commands above change the rule
            // without building it here.
            buildRuleTable(state);
            generationStep(state, RING_SIZE);
            showLine(s);
            break;
        // The scheme is only stored; it takes effect at the next 'g', while the series stay with
        // scheme 0.
        case '-': s.colourScheme = 0; break;
        case '+': s.colourScheme = 1; break;
        case '*': s.colourScheme = 2; break;
        case 'o': state.co = keyboard.readNumber(0); break;

        // The submenus; each returns in text mode 3.
        case 't':
            runWorkbench(s);
            showRule(s);
            showLine(s);
            break;
        case 'd':
            runDeBruijnMenu(s);
            showRule(s);
            showLine(s);
            break;
        default: break;
    }
}

}  // namespace

// Without files there is no place to resume. A resumed submenu runs before the first key is read,
// and leaving it leads into the ordinary loop.
void runMainLoop(Session& s, RunFiles* files) {
    LoopState loop;
    // A session saved in a submenu goes on there.
    if (const auto place = files ? files->takeResumePlace() : std::nullopt)
        runCommand(s, *place == Place::Workbench ? 't' : 'd');
    for (;;) {
        const auto key = static_cast<signed char>(readLoopKey(s, Place::Main, [&s] {
            showRule(s);
            showLine(s);
        }));
        // The key is signed, so code 200 is held as -56; the cast restores 200 for the lookup. The
        // scope object lives until the end of this pass, which keeps the topic set while the
        // command runs.
        const HelpScope help(s.helpTopic, topicOfMainKey(static_cast<uint8_t>(key)));
        if (key == 'g') {
            if (!evolveAndPrompt(s, loop)) return;
        } else if (key == 'q') {
            loop.answer = 'n';
            return;
        } else {
            runCommand(s, key);
        }
    }
}

}  // namespace kesh
