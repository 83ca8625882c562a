#include "evolve/evolution_display.h"

#include "evolve/generation.h"
#include "rules/rule_display.h"

namespace kesh {

namespace {

constexpr int FIRST_ROW = 8;      // below the caption's text row
constexpr int MARKER_COLUMN = 319;
constexpr int MARKER_COLOUR = 2;

// The colour of cell value c in a scheme, or -1 for a scheme that draws nothing. plotPixel
// keeps the low two bits, so an unknown cell (2) shows as 2, 2 and 0 in the three schemes.
int cellColour(int scheme, int c) {
    switch (scheme) {
        case 0: return c;
        case 1: return 3 * c;
        case 2: return c + 2;
        default: return -1;
    }
}

void drawRow(Session& s, int row, int scheme) {
    if (cellColour(scheme, 0) < 0) return;
    for (int j = 0; j < Screen::PIXEL_COLUMNS; ++j) s.screen.plotPixel(row, j, cellColour(scheme, s.state.cells[j]));
}

}  // namespace

void showEvolution(Session& s, int scheme) {
    s.screen.setVideoMode(4);
    s.screen.setCursor(0, 0, 0);
    s.screen.putText(":");
    showRuleGlyphs(s);
    buildRuleTable(s.state);
    for (int row = FIRST_ROW; row < Screen::PIXEL_ROWS; ++row) s.screen.plotPixel(row, MARKER_COLUMN, MARKER_COLOUR);
    for (int row = FIRST_ROW; row < Screen::PIXEL_ROWS; ++row) {
        drawRow(s, row, scheme);
        generationStep(s.state, RING_SIZE);
        s.screen.rowFinished();
        if (s.keyboard.keyReady()) {
            s.keyboard.readKey();
            return;
        }
    }
}

}  // namespace kesh
