#include "app/program.h"
#include "line/line.h"
#include "line/line_view.h"
#include "rules/rule_display.h"
#include "rules/rule_tables.h"

namespace kesh {

namespace {

struct LoopState {
    int16_t answer = 'r';
    int16_t colourScheme = 0;
};

// 'g': the evolution display, then "y/n/cr". Returns false when the program is to end.
bool evolveAndPrompt(Session& s, LoopState& loop) {
    do {
        s.screen.setVideoMode(4);
        s.screen.setCursor(0, 0, 0);
        s.screen.putText("?");
        s.screen.setCursor(0, 0, 34);
        s.screen.putText("y/n/cr");
        loop.answer = static_cast<int16_t>(s.keyboard.readKey());
    } while (loop.answer == keys::ENTER);
    s.screen.setVideoMode(3);
    if (loop.answer == 'n') return false;
    showRule(s);
    showLine(s);
    return true;
}

}  // namespace

void runMainLoop(Session& s) {
    LoopState loop;
    ProgramState& state = s.state;
    for (;;) {
        const auto key = static_cast<signed char>(s.keyboard.readKey());
        switch (key) {
            case 'g':
                if (!evolveAndPrompt(s, loop)) return;
                break;
            case 'q':
                loop.answer = 'n';
                return;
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
            case '-': loop.colourScheme = 0; break;
            case '+': loop.colourScheme = 1; break;
            case '*': loop.colourScheme = 2; break;
            case 'o': state.co = s.keyboard.readNumber(0); break;
            default: break;
        }
    }
}

}  // namespace kesh
