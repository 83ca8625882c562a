/*
 * Feeds byte strings to EscapeParser one byte at a time, as a terminal would deliver them, and
 * checks the inputs it appends. An Esc byte can be a key of its own or the start of a sequence, so
 * the parser holds it back until a later byte or a time-out settles the matter. The tests cover
 * both ways out, and also the terminal's device attributes answer, which arrives among the keys as
 * an input of another kind.
 */
#include <gtest/gtest.h>

#include "frontends/terminal/escape_parser.h"
#include "screen/keyboard.h"

namespace kesh {
namespace {

// `thenWait` plays the pause after the last byte: the time-out runs only if the parser still holds
// something. Inputs other than keys are dropped here, so an empty result means no keys, not no
// inputs.
std::vector<int> keysOf(const std::string& bytes, bool thenWait) {
    EscapeParser parser;
    std::vector<TerminalInput> inputs;
    // Where char is signed, 0xC3 would be negative; the cast hands over the byte's own value.
    for (const char c : bytes) parser.feed(static_cast<uint8_t>(c), inputs);
    if (thenWait && parser.pending()) parser.timeOut(inputs);
    std::vector<int> keys;
    for (const auto& input : inputs)
        if (input.kind == TerminalInput::Kind::Key) keys.push_back(input.key);
    return keys;
}

TEST(EscapeParser, BytesAndSequencesBecomeKeys) {
    using namespace keys;
    const struct {
        const char* name;
        std::string bytes;
        std::vector<int> keys;
    } cases[] = {
        {"letters", "aZ#@$~", {'a', 'Z', '#', '@', '$', '~'}},
        {"Enter", "\r", {ENTER}},
        {"Ctrl-J K L", "\n\x0b\x0c", {CTRL_J, CTRL_K, CTRL_L}},
        {"Tab", "\t", {TAB}},
        {"Backspace as DEL", "\x7f", {BACKSPACE}},
        {"Backspace as BS", "\x08", {BACKSPACE}},
        {"NUL", std::string(1, '\0'), {}},
        {"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {UP, DOWN, RIGHT, LEFT}},
        {"application arrows", "\x1bOA\x1bOB\x1bOC\x1bOD", {UP, DOWN, RIGHT, LEFT}},
        {"Ctrl-arrows", "\x1b[1;5D\x1b[1;5C", {CTRL_LEFT, CTRL_RIGHT}},
        {"Ctrl-Shift-arrows", "\x1b[1;6D\x1b[1;6C", {CTRL_LEFT, CTRL_RIGHT}},
        {"rxvt Ctrl-arrows", "\x1bOd\x1bOc", {CTRL_LEFT, CTRL_RIGHT}},
        {"Shift-arrows are arrows", "\x1b[1;2A\x1b[1;2D", {UP, LEFT}},
        {"Ctrl-Up has no code", "\x1b[1;5A", {}},
        {"Home End", "\x1b[H\x1b[F\x1bOH\x1b[1~\x1b[4~", {0xC7, 0xCF, 0xC7, 0xC7, 0xCF}},
        {"Ctrl-Home Ctrl-End", "\x1b[1;5H\x1b[1;5F", {0xF7, 0xF5}},
        {"Insert Delete PgUp PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {0xD2, 0xD3, 0xC9, 0xD1}},
        {"F1 F4 F5 F10", "\x1bOP\x1bOS\x1b[15~\x1b[21~", {0xBB, 0xBE, 0xBF, 0xC4}},
        {"F12 has no code", "\x1b[24~x", {'x'}},
        {"Shift-Tab", "\x1b[Z", {0x8F}},
        {"unknown sequences vanish whole", "\x1b[200~\x1b[?1;2R\x1b[12;40Rz", {'z'}},
        {"UTF-8", "\xC3\xA9\xE2\x96\x91", {0x82, 0xB0}},
        {"Esc then a key at once", "\x1bq", {ESC, 'q'}},
        {"Esc Esc", "\x1b\x1b[A", {ESC, UP}},
        {"a sequence broken by a control", "\x1b[1\r", {ENTER}},
    };
    // No wait here: each case must settle by its bytes alone. In "Esc Esc" the second Esc makes
    // the first a key and itself opens the arrow's sequence.
    for (const auto& c : cases) EXPECT_EQ(keysOf(c.bytes, false), c.keys) << c.name;
}

TEST(EscapeParser, ALoneEscIsTheEscKeyOnlyAfterTheWait) {
    using namespace keys;
    EscapeParser parser;
    std::vector<TerminalInput> inputs;
    parser.feed(27, inputs);
    EXPECT_TRUE(parser.pending());
    EXPECT_TRUE(inputs.empty());
    parser.timeOut(inputs);
    EXPECT_FALSE(parser.pending());
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].key, ESC);

    // Esc with just its `[` or `O` comes out as the two keys typed; once a parameter has followed,
    // the rest is dropped, since it can't be typing.
    const struct {
        std::string bytes;
        std::vector<int> keys;
    } cut[] = {
        {"\x1b", {ESC}},
        {"\x1b[", {ESC, '['}},  // Esc and [ typed fast
        {"\x1bO", {ESC, 'O'}},
        {"\x1b[1;", {}},         // a sequence cut short is dropped
        {"\xC3", {}},
        {"a\x1b", {'a', ESC}},
    };
    for (const auto& c : cut) EXPECT_EQ(keysOf(c.bytes, true), c.keys) << c.bytes.size();
}

TEST(EscapeParser, TheDeviceAttributesAnswerSaysWhetherThereAreSixels) {
    const struct {
        std::string bytes;
        bool sixel;
    } cases[] = {
        {"\x1b[?62;4;6;22c", true}, {"\x1b[?64;1;2;4c", true}, {"\x1b[?1;2c", false},
        {"\x1b[?6c", false}, {"\x1b[?4c", false},  // the first field is the class, not a feature
    };
    for (const auto& c : cases) {
        EscapeParser parser;
        std::vector<TerminalInput> inputs;
        // The extra `k` shows that the answer was consumed up to its last byte and that the parser
        // is back to plain keys.
        for (const char b : c.bytes + "k") parser.feed(static_cast<uint8_t>(b), inputs);
        ASSERT_EQ(inputs.size(), 2u) << c.bytes;
        EXPECT_EQ(inputs[0].kind, TerminalInput::Kind::DeviceAttributes);
        EXPECT_EQ(inputs[0].sixel, c.sixel) << c.bytes;
        EXPECT_EQ(inputs[1].key, 'k');
    }
}

}  // namespace
}  // namespace kesh
