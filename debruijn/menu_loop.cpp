#include <algorithm>

#include "app/run_files.h"
#include "debruijn/debruijn_menu.h"
#include "debruijn/menu_context.h"

namespace kesh {

namespace {

using debruijn::MenuContext;

constexpr int PROMPT_COLUMN = 76;
constexpr int ECHO_COLUMN = 78;

constexpr const char* kHelpRows[] = {
    " p(period) s,-(shift) c(count) l(list) Lnn(load) e(Eden) i(one-to-one)",
    " a(ancestors) A(load ancestor) !(diagram) ?(help) <cr>(exit)",
};

void drawFrame(MenuContext& menu) {
    Screen& screen = menu.session.screen;
    screen.setVideoMode(3);
    screen.scrollWindow(0, 0, debruijn::WINDOW_TOP - 1, Screen::TEXT_COLUMNS - 1, 0, debruijn::HEADER_ATTRIBUTE);
    menu.drawStatus();
    for (int k = 0; k < 2; ++k) menu.line(1 + k, "%s", kHelpRows[k]);
}

void setShift(MenuContext& menu, int shift) {
    const int reach = debruijn::BASE_RADIUS * menu.period;
    menu.shift = std::clamp(shift, -reach, reach);
}

void runCommand(MenuContext& menu, int key) {
    Keyboard& keyboard = menu.session.keyboard;
    switch (key) {
        case '?': debruijn::showHelp(menu); break;
        case '!': debruijn::showDiagramSummary(menu); break;
        case 'p':
            menu.period = std::clamp<int>(keyboard.readNumber(0), 1, debruijn::MAX_PERIOD);
            setShift(menu, menu.shift);
            break;
        case 's': setShift(menu, keyboard.readNumber(0)); break;
        case '-': setShift(menu, -std::max<int>(0, keyboard.readNumber(0))); break;
        case keys::LEFT: setShift(menu, menu.shift - 1); break;
        case keys::RIGHT: setShift(menu, menu.shift + 1); break;
        case 'c': debruijn::showRingCounts(menu); break;
        case 'l': debruijn::showCycleList(menu); break;
        case 'L': debruijn::loadCycle(menu, keyboard.readNumber(0)); break;
        case 'e': debruijn::showOnto(menu); break;
        case 'i': debruijn::showOneToOne(menu); break;
        case 'a': debruijn::showAncestorCount(menu); break;
        case 'A': debruijn::loadAncestor(menu); break;
        default: break;
    }
}

}  // namespace

void runDeBruijnMenu(Session& session) {
    MenuContext menu(session);
    drawFrame(menu);
    debruijn::showDiagramSummary(menu);
    Screen& screen = session.screen;
    for (;;) {
        menu.drawStatus();
        screen.setCursor(0, debruijn::STATUS_ROW, PROMPT_COLUMN);
        screen.putChar('?', 1);
        // Files are saved here but loaded elsewhere: the menu's diagram is of the rule it began with.
        const int key = readLoopKey(session, Place::DeBruijn, nullptr);
        if (key == keys::ENTER) break;
        screen.setCursor(0, debruijn::STATUS_ROW, ECHO_COLUMN);
        screen.putChar(key, 1);
        screen.setCursor(0, debruijn::STATUS_ROW, PROMPT_COLUMN);
        screen.putChar(' ', 1);
        runCommand(menu, key);
    }
    screen.setVideoMode(3);
}

}  // namespace kesh
