#pragma once
#include "help/key_reference.h"
#include "screen/keyboard.h"
#include "screen/screen.h"

namespace kesh {

// The rows of one page of a reference on a screen of `columns` (80: two entries a row).
constexpr int HELP_FIRST_ROW = 2, HELP_ROWS = 22;
int helpEntriesPerPage(int columns);
int helpPageCount(const KeyReference& reference, int columns);

// Draws page `page` of a reference and the front-end's keys after it, in the screen's mode
// and palette (text: cyan title, grey entries).
void drawHelpPage(Screen& screen, const KeyReference& reference, int page);

// Shows the topic's reference page by page, a key turning the page (Esc: back at once),
// then puts the screen back exactly as it was.
void showKeyReference(Screen& screen, Keyboard& keyboard, HelpTopic topic);

}  // namespace kesh
