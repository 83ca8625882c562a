#include "workbench/command_table.h"

#include "line/line.h"
#include "rules/rule_tables.h"
#include "workbench/parameter_keys.h"
#include "workbench/workbench.h"

namespace kesh {

namespace {

// '/': a fresh graphics screen; the sheet is not written again.
void clearScreen(Session& s) {
    s.screen.setVideoMode(4);
    s.screen.setPalette(2);
}

}  // namespace

// One line per key. The keys whose lines only break have their commands still to come: for
// now they show their echo and nothing else.
void runWorkbenchCommand(Session& s, int key) {
    ProgramState& state = s.state;
    switch (key) {
        // The screen.
        case '?': showWorkbenchHelp(s); break;
        case '!': showParameterSheet(s); break;
        case '/': clearScreen(s); break;
        case 'z': clearWorkbenchWindow(s, s.keyboard.readKey()); break;
        case '+': s.screen.setPalette(1); break;
        case '-': s.screen.setPalette(2); break;

        // The parameters.
        case 'B': typeParameter(s, state.pl); break;
        case 'F': typeParameter(s, state.pr); break;
        case 'o': typeParameter(s, state.co); break;
        case 'O': typeParameter(s, state.dn); break;
        case 'I': typeParameter(s, state.bi); break;
        case 'X': typeBFactor(s); break;
        case keys::RIGHT: stepBFactor(s, +1); break;
        case keys::LEFT: stepBFactor(s, -1); break;
        case keys::UP: stepBernsteinIndex(s, +1); break;
        case keys::DOWN: stepBernsteinIndex(s, -1); break;
        case keys::CTRL_LEFT: scaleIncrement(s, 0.5); break;
        case keys::CTRL_RIGHT: scaleIncrement(s, 2.0); break;
        case keys::ESC: resetIncrementAndBFactors(s); break;

        // The line and the rule; nothing is redrawn (the status row shows the rule next).
        case 'b': randomLine(state, s.random, state.pl); break;
        case 'f': randomDigits(s.random, state.ruleText.data(), state.pr, RULE_SIZE); break;

        // A priori estimates, entropy and the quadratic map.
        case 'a': break;
        case 'h': break;
        case '*': break;
        case '#': break;

        // Monte Carlo measurements and sample evolutions.
        case 'm': break;
        case 'M': break;
        case 'g': break;
        case 'G': break;
        case '.': break;
        case 'S': break;
        case 's': break;
        case 'p': break;
        case 'P': break;
        case 'e': break;
        case 'E': break;

        // Window sums and their two-parameter model.
        case 'n': break;
        case 'N': break;
        case '&': break;
        case '$': break;
        case '%': break;
        case 'K': break;

        // Mean-field maps, their iterates and orbits.
        case 'x': break;
        case 'y': break;
        case 'c': break;
        case 'C': break;
        case 'd': break;
        case 'D': break;
        case 'i': break;
        case 'j': break;
        case 'k': break;
        case 'l': break;

        // Return-map fits, the two-block graph and the n-block bar charts.
        case 'L': break;
        case 'H': break;
        case 't': break;
        case '1': break;
        case '2': break;
        case '3': break;
        case '4': break;
        case '5': break;

        default: break;
    }
}

}  // namespace kesh
