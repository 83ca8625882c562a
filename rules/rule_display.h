#pragma once
// The rule area of the menu screen (rows 0 ... 9), the short-form tables the editors draw
// and the two number fields at column 40 of rows 1 and 2.
#include "state/session.h"

namespace kesh {

// Header rows, "Rule: " and the 32 rule characters, T- and S-numbers, help rows; leaves the
// cursor at row 7, column 0.
void showRule(Session& session);
// The 32 rule characters at the cursor: group c's entries 16c+8 ... 16c+15 as one code.
void showRuleGlyphs(Session& session);

// The born/live table at rows 2 ... 4, column 50; cursor on the born entry for count 0.
void showBornLive(Session& session);
// The totalistic table at rows 2 ... 3, column 50; cursor on entry 0.
void showTotalistic(Session& session);
void showBornLiveRow(Session& session, int r);
void showTotalisticRow(Session& session);

// "%3d" at row 1 (stored rule) or row 2 (number typed after w), column 40.
void showStoredRuleNumber(Session& session, int n);
void showEnteredNumber(Session& session, int n);
// Blanks both number fields; leaves the cursor at row 5, column 0.
void clearNumberFields(Session& session);

// The code the rule row shows for group c (0 ... 31).
int ruleGlyph(const ProgramState& state, int group);

}  // namespace kesh
