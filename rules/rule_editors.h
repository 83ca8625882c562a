#pragma once
// The keyboard editors of the rule on the menu screen, and the stored-rule chooser.
#include "state/session.h"

namespace kesh {

// The complete rule, entry by entry from entry 0, on row 5 from column 6; marks entries fixed
// (Up) or free (Down). Ends on Enter.
void editRule(Session& session);
// The two rows of `bornLive` as `showBornLive` drew them; ends when the live row is finished.
void editBornLive(Session& session);
// The ten entries of `totalRule` as `showTotalistic` drew them; ends on Enter or past entry 9.
void editTotalistic(Session& session);
// A screen of forty numbered places; returns the place chosen with Enter, 1 ... 40.
int chooseStoredRule(Session& session);

}  // namespace kesh
