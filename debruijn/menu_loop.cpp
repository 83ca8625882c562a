#include <algorithm>

#include "debruijn/debruijn_menu.h"
#include "debruijn/key_names.h"
#include "debruijn/menu_context.h"
#include "state/loop_files.h"

namespace kesh {

namespace {

using debruijn::MenuContext;

// The echo of the last key ends at the last column, two columns wide at least; the prompt
// stands two columns to its left.
constexpr int ECHO_END = Screen::TEXT_COLUMNS;
constexpr int ECHO_MIN_WIDTH = 2;

int echoStart(const std::string& name) {
    return ECHO_END - std::max<int>(ECHO_MIN_WIDTH, static_cast<int>(name.size()));
}

// A typed number within [low, high]; one beyond them is cut to the limit, which the status row
// then names.
int cutTo(MenuContext& menu, int number, int low, int high) {
    if (number > high) menu.noteCut(high);
    if (number < low && low < 0) menu.noteCut(low);
    return std::clamp(number, low, high);
}

int shiftReach(const MenuContext& menu) { return debruijn::BASE_RADIUS * menu.period; }

void setShift(MenuContext& menu, int shift) { menu.shift = std::clamp(shift, -shiftReach(menu), shiftReach(menu)); }

void setTypedShift(MenuContext& menu, int shift) { menu.shift = cutTo(menu, shift, -shiftReach(menu), shiftReach(menu)); }

// A typed number as the magnitude it was typed as: 16-bit arithmetic leaves 0 ... 65535.
int typedNumber(Keyboard& keyboard) { return static_cast<uint16_t>(keyboard.readNumber(0)); }

void runCommand(MenuContext& menu, int key) {
    Keyboard& keyboard = menu.session.keyboard;
    const int period = menu.period, shift = menu.shift;
    if (key != 'l') menu.listPage = 0;
    menu.clearNote();
    switch (key) {
        case '?': debruijn::showHelp(menu); break;
        case '!': debruijn::showDiagramSummary(menu); break;
        case 'p':
            menu.period = cutTo(menu, typedNumber(keyboard), 1, debruijn::MAX_PERIOD);
            setShift(menu, menu.shift);
            break;
        case 's': setTypedShift(menu, typedNumber(keyboard)); break;
        case '-': setTypedShift(menu, -typedNumber(keyboard)); break;
        case keys::LEFT: setShift(menu, menu.shift - 1); break;
        case keys::RIGHT: setShift(menu, menu.shift + 1); break;
        case 'c': debruijn::showRingCounts(menu); break;
        case 'l': debruijn::showCycleList(menu); break;
        case 'L': debruijn::loadCycle(menu, typedNumber(keyboard)); break;
        case 'e': debruijn::showOnto(menu); break;
        case 'i': debruijn::showOneToOne(menu); break;
        case 'a': debruijn::showAncestorCount(menu); break;
        case 'A': debruijn::loadAncestor(menu); break;
        case 'b': debruijn::showBasins(menu, typedNumber(keyboard)); break;
        case 'B': debruijn::loadAttractor(menu, typedNumber(keyboard)); break;
        case 't': debruijn::showBasinPicture(menu); break;
        default: break;
    }
    // The body describes the subdiagram: a new period or shift is a new one.
    if (menu.period != period || menu.shift != shift) debruijn::showDiagramSummary(menu);
}

}  // namespace

void runDeBruijnMenu(Session& session) {
    MenuContext menu(session);
    menu.drawFrame();
    debruijn::showDiagramSummary(menu);
    Screen& screen = session.screen;
    int promptColumn = echoStart("") - 2;
    for (;;) {
        menu.drawStatus();
        screen.setCursor(0, debruijn::STATUS_ROW, promptColumn);
        screen.putChar('?', 1);
        // Files are saved here but loaded elsewhere: the menu's diagram is of the rule it began with.
        const int key = readLoopKey(session, Place::DeBruijn, nullptr);
        if (key == keys::ENTER) break;
        const std::string name = debruijn::keyName(key);
        const int start = echoStart(name);
        screen.setCursor(0, debruijn::STATUS_ROW, ECHO_END - debruijn::KEY_NAME_WIDTH - 2);
        for (int c = ECHO_END - debruijn::KEY_NAME_WIDTH - 2; c < ECHO_END; ++c) screen.putChar(' ', 1);
        screen.setCursor(0, debruijn::STATUS_ROW, start);
        for (char c : name) screen.putChar(static_cast<unsigned char>(c), 1);
        promptColumn = start - 2;
        runCommand(menu, key);
    }
    screen.setVideoMode(3);
}

}  // namespace kesh
