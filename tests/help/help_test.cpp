/*
 * Checks the built-in key reference: that its entries fit the screen, that showing it leaves the
 * menu beneath exactly as it was, and that the README holds the same text. The reference is gone
 * once showKeyReference returns, so it is inspected through a callback that ListKeyboard makes on
 * each read. HelpKeyboard is tested as a wrapper around such a keyboard, taking F1 out of the
 * stream before the program sees it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <sstream>

#include "help/help_keyboard.h"
#include "help/help_screen.h"
#include "help/key_reference.h"

namespace kesh {
namespace {

// Keys from a list; `onRead` looks at the screen as each key is read.
struct ListKeyboard : Keyboard {
    std::deque<int> keys;
    std::function<void()> onRead;
    int keyReady() override { return keys.empty() ? 0 : 255; }
    int readKey() override {
        // The callback runs before the key is taken, so keys.size() still counts the key being
        // read. It also runs when the list is empty, just before the throw.
        if (onRead) onRead();
        if (keys.empty()) throw InputEnded{};
        const int key = keys.front();
        keys.pop_front();
        return key;
    }
};

std::string rowText(const Screen& screen, int row) {
    std::string text;
    for (int c = 0; c < screen.columns(); ++c) text += static_cast<char>(screen.charAt(row, c));
    // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an
    // empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

void expectSameScreen(const Screen& a, const Screen& b) {
    EXPECT_EQ(a.graphics(), b.graphics());
    EXPECT_EQ(a.palette(), b.palette());
    EXPECT_EQ(a.videoMode, b.videoMode);
    EXPECT_EQ(a.cursorRow(), b.cursorRow());
    EXPECT_EQ(a.cursorColumn(), b.cursorColumn());
    // Differences are counted and checked once, so a screen that is wrong throughout gives one
    // failure instead of thousands. Text cells and pixels are both compared whatever the mode,
    // which catches damage to the part not on display.
    int wrong = 0;
    for (int r = 0; r < Screen::ROWS; ++r)
        for (int c = 0; c < Screen::TEXT_COLUMNS; ++c)
            wrong += a.charAt(r, c) != b.charAt(r, c) || a.attrAt(r, c) != b.attrAt(r, c);
    for (int y = 0; y < Screen::PIXEL_ROWS; ++y)
        for (int x = 0; x < Screen::PIXEL_COLUMNS; ++x) wrong += a.pixel(y, x) != b.pixel(y, x);
    EXPECT_EQ(wrong, 0);
}

// A menu screen of each kind: text with several attributes, graphics in palette 0 with text
// and pixels over it; the cursor somewhere odd.
Screen menuScreen(bool graphics) {
    Screen screen;
    screen.setVideoMode(graphics ? 4 : 3);
    if (graphics) {
        screen.setPalette(2);
        // x % 4 runs through all four pixel values, so a restore that lost a colour would show.
        for (int x = 0; x < Screen::PIXEL_COLUMNS; ++x) screen.plotPixel(150, x, x % 4);
        screen.setCursor(0, 0, 0);
        screen.printf(": rule caption ?");
        screen.setCursor(0, 5, 36);
    } else {
        screen.scrollWindow(0, 0, 5, 71, 0, 3);
        screen.setCursor(0, 2, 10);
        screen.writeCharAttr(0, 'R', 0x1E, 1);
        screen.setCursor(0, 4, 0);
        screen.printf("Rule: 0101");
        screen.setCursor(0, 5, 85);  // past the row's end, as the rule editor leaves it
    }
    return screen;
}

TEST(KeyReference, EveryTopicHasEntriesThatFitOneRowOfTheGraphicsScreen) {
    for (const HelpTopic topic : {HelpTopic::MainLoop, HelpTopic::RuleEditor, HelpTopic::BornLiveEditor,
                                  HelpTopic::TotalisticEditor, HelpTopic::StoredRuleChooser, HelpTopic::LineEditor,
                                  HelpTopic::Evolution, HelpTopic::Workbench, HelpTopic::DeBruijn}) {
        const KeyReference& r = keyReference(topic);
        EXPECT_EQ(r.topic, topic);
        EXPECT_FALSE(r.entries.empty());
        for (const KeyEntry& e : r.entries) {
            // The widths are limits for the narrower graphics screen; an entry that fits there
            // fits the text screen too.
            EXPECT_LE(std::strlen(e.keys), static_cast<size_t>(KEY_WIDTH)) << e.keys;
            EXPECT_LE(std::strlen(e.action), static_cast<size_t>(ACTION_WIDTH)) << e.action;
        }
    }
    for (const KeyEntry& e : frontEndKeys()) EXPECT_LE(std::strlen(e.action), static_cast<size_t>(ACTION_WIDTH));
    // Every main-loop key has its line.
    std::string keys;
    // The blank after each entry lets its last key be found by the same search as the others,
    // which looks for the key followed by a blank.
    for (const KeyEntry& e : keyReference(HelpTopic::MainLoop).entries) keys += std::string(e.keys) + ' ';
    for (const char* key : {"g", "q", "r", "S", "T", "#", "@nn", "$nn", "D", "wnn", "x", "X", "Y", "y", "u", "=",
                            "~", "l", ".", "-", "+", "*", "onn", "t", "d"})
        EXPECT_NE(keys.find(std::string(key) + ' '), std::string::npos) << key;
}

TEST(KeyReference, EachScreenShowsItsTopicInTheMenusModeAndPutsTheScreenBackExactly) {
    for (const KeyReference& reference : keyReferences())
        for (const bool graphics : {false, true}) {
            Screen screen = menuScreen(graphics);
            const Screen before = screen;
            ListKeyboard keyboard;
            // The number of pages depends on the screen's width, so it is worked out anew for each
            // mode.
            const int pages = helpPageCount(reference, screen.columns());
            for (int k = 0; k < pages; ++k) keyboard.keys.push_back('a');
            // One 'a' turns each page. A reference that read one key too many would swallow this
            // 'z' and fail the size check at the end.
            keyboard.keys.push_back('z');  // left for the menu
            int shown = 0;
            keyboard.onRead = [&] {
                // Only 'z' remains, so this read is not one of the reference's pages and must not
                // be counted.
                if (keyboard.keys.size() == 1) return;
                ++shown;
                EXPECT_EQ(screen.graphics(), graphics);
                EXPECT_EQ(screen.palette(), before.palette());
                // rfind with position 0 can match only at the start, which makes this a test for a
                // prefix.
                EXPECT_EQ(rowText(screen, 0).rfind(std::string("Keys: ") + reference.title, 0), 0u)
                    << rowText(screen, 0);
                if (!graphics) {
                    EXPECT_EQ(screen.attrAt(0, 0), 3);
                }
            };
            const uint64_t changes = screen.changes();
            showKeyReference(screen, keyboard, reference.topic);
            EXPECT_EQ(shown, pages) << reference.title;
            expectSameScreen(screen, before);
            EXPECT_GT(screen.changes(), changes);  // the front-ends draw it again
            EXPECT_EQ(keyboard.keys.size(), 1u);
        }
}

TEST(KeyReference, EscLeavesAtOnceAndTheEndOfInputStillPutsTheScreenBack) {
    Screen screen = menuScreen(true);
    const Screen before = screen;
    ListKeyboard keyboard;
    // Esc must leave from the first page without reading further, so 'k' stays in the list for the
    // menu.
    keyboard.keys = {keys::ESC, 'k'};
    showKeyReference(screen, keyboard, HelpTopic::Workbench);
    EXPECT_EQ(keyboard.keys.size(), 1u);
    expectSameScreen(screen, before);
    keyboard.keys.clear();
    // With no keys the read throws while the reference is on display, so the screen has to be put
    // back on the way out of the exception too.
    EXPECT_THROW(showKeyReference(screen, keyboard, HelpTopic::Workbench), InputEnded);
    expectSameScreen(screen, before);
}

TEST(HelpKeyboard, F1ShowsTheFollowedTopicAndNeverReachesTheProgram) {
    Screen screen = menuScreen(false);
    ListKeyboard inner;
    HelpKeyboard keyboard(screen, inner);
    HelpTopic topic = HelpTopic::MainLoop;
    // The keyboard follows the variable, not its present value: the HelpScope below changes topic
    // and the next F1 shows the new one without another call to follow.
    keyboard.follow(topic);
    std::string seen;
    inner.onRead = [&] {
        if (rowText(screen, 0).rfind("Keys: ", 0) == 0) seen = rowText(screen, 0);
    };

    // A single readKey has to get past F1 and Esc: the first opens the reference, the second
    // closes it, and only 'b' is returned.
    inner.keys = {'a', HELP_KEY, keys::ESC, 'b'};
    EXPECT_EQ(keyboard.readKey(), 'a');
    {
        const HelpScope scope(topic, HelpTopic::LineEditor);
        EXPECT_EQ(keyboard.readKey(), 'b');
        EXPECT_EQ(seen.rfind("Keys: Line editor", 0), 0u) << seen;
    }
    // The scope's end puts the earlier topic back, so nested screens need not know what they were
    // opened from.
    EXPECT_EQ(topic, HelpTopic::MainLoop);

    // Polled, as a display polls: F1 shows the reference and the poll finds no key.
    inner.keys = {HELP_KEY, keys::ESC, 'c'};
    // This poll uses up both F1 and Esc, yet answers 0 although 'c' is already waiting; the next
    // poll reports it. Polling twice then shows that a poll does not consume an ordinary key.
    EXPECT_EQ(keyboard.keyReady(), 0);
    EXPECT_EQ(keyboard.keyReady(), 255);
    EXPECT_EQ(keyboard.keyReady(), 255);
    EXPECT_EQ(keyboard.readKey(), 'c');
    EXPECT_EQ(keyboard.keyReady(), 0);
    expectSameScreen(screen, menuScreen(false));
}

TEST(KeyReference, TheReadmeHoldsTheSameReference) {
    std::ifstream file(KESH_README);
    std::stringstream text;
    text << file.rdbuf();
    const std::string readme = text.str();
    const std::string begin = "<!-- key reference: made by kesh_key_reference -->\n", end = "<!-- end of key reference -->";
    const size_t from = readme.find(begin), to = readme.find(end);
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    // The start marker includes its line feed, so the text cut out begins on the line after it.
    // The generated reference must fill the space between the markers with exactly one extra line
    // feed on either side.
    EXPECT_EQ(readme.substr(from + begin.size(), to - from - begin.size()), "\n" + keyReferenceMarkdown() + "\n")
        << "run scripts/update-key-reference";
}

}  // namespace
}  // namespace kesh
