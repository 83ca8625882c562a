/*
 * Shows a topic's key list over the running program and then restores the screen. showKeyReference
 * copies the screen, has drawHelpPage draw one page at a time and waits for a key after each. Page
 * count and drawing both work from allEntries and helpEntriesPerPage, so they agree on where a
 * page ends.
 */
#include "help/help_screen.h"

#include <memory>
#include <string>
#include <vector>

namespace kesh {

namespace {

constexpr int TITLE_ATTRIBUTE = 3;  // the main menu's cyan
constexpr int TITLE_COLOUR = 2, KEY_COLOUR = 3, ACTION_COLOUR = 1;

// The reference's entries, a blank row, then the front-end's keys.
std::vector<KeyEntry> allEntries(const KeyReference& reference) {
    std::vector<KeyEntry> entries(reference.entries.begin(), reference.entries.end());
    entries.push_back({"", ""});
    for (const KeyEntry& e : frontEndKeys()) entries.push_back(e);
    return entries;
}

// Nothing is clipped or wrapped here, so texts have to keep to the widths in key_reference.h.
void write(Screen& screen, int row, int column, const std::string& text, int colour) {
    screen.setCursor(0, row, column);
    for (const char c : text) screen.putChar(static_cast<uint8_t>(c), colour);
}

}  // namespace

int helpEntriesPerPage(int columns) { return columns >= Screen::TEXT_COLUMNS ? 2 * HELP_ROWS : HELP_ROWS; }

int helpPageCount(const KeyReference& reference, int columns) {
    const int entries = static_cast<int>(allEntries(reference).size());
    const int perPage = helpEntriesPerPage(columns);
    // Rounds up: the main menu's 28 entries, the blank and 6 front-end keys make 35, which is (35
    // + 21) / 22 = 2 pages at 40 columns and (35 + 43) / 44 = 1 at 80.
    return (entries + perPage - 1) / perPage;
}

void drawHelpPage(Screen& screen, const KeyReference& reference, int page) {
    const bool graphics = screen.graphics();
    // Read before the mode is set, so that the help keeps the program's palette in graphics.
    const int palette = screen.palette();
    screen.setVideoMode(graphics ? 4 : 3);
    if (graphics) screen.setPalette(palette);
    const int columns = screen.columns();
    const int pages = helpPageCount(reference, columns);
    // Text mode takes the title's colour from the attribute given to row 0 here, before the title
    // is written.
    if (!graphics) screen.scrollWindow(0, 0, 0, columns - 1, 0, TITLE_ATTRIBUTE);
    std::string title = std::string("Keys: ") + reference.title;
    if (pages > 1) title += "  " + std::to_string(page + 1) + "/" + std::to_string(pages);
    write(screen, 0, 0, title, TITLE_COLOUR);

    const std::vector<KeyEntry> entries = allEntries(reference);
    const int perPage = helpEntriesPerPage(columns);
    for (int k = 0; k < perPage; ++k) {
        const size_t index = static_cast<size_t>(page * perPage + k);
        if (index >= entries.size()) break;
        // Fills the left half downwards, then the right: k = 25 lands on row 2 + 3 = 5 of the
        // right half. At 40 columns k stays below 22, so the right half is not used.
        const int row = HELP_FIRST_ROW + k % HELP_ROWS;
        const int column = k < HELP_ROWS ? 0 : Screen::TEXT_COLUMNS / 2;
        write(screen, row, column, entries[index].keys, KEY_COLOUR);
        write(screen, row, column + KEY_WIDTH + 1, entries[index].action, ACTION_COLOUR);
    }
    write(screen, Screen::ROWS - 1, 0, page + 1 < pages ? "any key: next page, Esc: back" : "any key: back",
          TITLE_COLOUR);
}

void showKeyReference(Screen& screen, Keyboard& keyboard, HelpTopic topic) {
    // A copy of the whole adapter: mode, palette, cursor, characters, attributes, pixels.
    const auto saved = std::make_unique<Screen>(screen);
    const KeyReference& reference = keyReference(topic);
    const int pages = helpPageCount(reference, screen.columns());
    try {
        for (int page = 0; page < pages; ++page) {
            drawHelpPage(screen, reference, page);
            if (keyboard.readKey() == keys::ESC) break;
        }
    } catch (const InputEnded&) {
        // Input can end while a page is up; the program's own screen has to be back before the
        // exception travels on.
        screen.restore(*saved);
        throw;
    }
    screen.restore(*saved);
}

}  // namespace kesh
