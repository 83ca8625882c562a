/*
 * Checks how key scripts become steps, each a key code or a dump to a file. Scripts come either
 * from a string through parseKeyScript or from a stream through readKeyScript, which packs the
 * steps and hands them back one by one. Both routes have to agree, down to the text of their
 * errors.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "frontends/headless/script.h"
#include "screen/keyboard.h"

namespace kesh {
namespace {

// Flattens a script to its key codes, leaving dumps out and negating typed-ahead keys so that one
// list shows both kinds. A typed-ahead key 0 would look like a plain one.
std::vector<int> keysOf(const std::string& script, bool fromFile = false) {
    std::string error;
    const auto steps = parseKeyScript(script, fromFile, error);
    EXPECT_TRUE(steps) << error;
    std::vector<int> out;
    // An ASSERT cannot be used in a function that returns a value, so a failed parse is reported
    // above and yields an empty list.
    if (steps)
        for (const auto& s : *steps)
            if (s.kind == ScriptStep::Kind::Key) out.push_back(s.ahead ? -s.key : s.key);
    return out;
}

TEST(KeyScript, CharactersAndTokens) {
    EXPECT_EQ(keysOf("ab 1"), (std::vector<int>{'a', 'b', ' ', '1'}));
    EXPECT_EQ(keysOf("{Enter}{Esc}{Backspace}{Tab}"), (std::vector<int>{13, 27, 8, 9}));
    EXPECT_EQ(keysOf("{Up}{Down}{Left}{Right}{Ctrl-Left}{Ctrl-Right}"),
              (std::vector<int>{0xC8, 0xD0, 0xCB, 0xCD, 0xF3, 0xF4}));
    // {Brace} stands for '{', which would otherwise open a token. A '}' outside a token is an
    // ordinary character.
    EXPECT_EQ(keysOf("{Ctrl-J}{Ctrl-K}{Ctrl-L}{Brace}}"), (std::vector<int>{10, 11, 12, '{', '}'}));
    EXPECT_EQ(keysOf("{key:0}{key:255}{key:7}"), (std::vector<int>{0, 255, 7}));
    EXPECT_EQ(keysOf("g{ahead}x"), (std::vector<int>{'g', -'x'}));
    // In a file, line breaks only lay out the script and are dropped, CR LF included; in a string
    // a line feed is a key.
    EXPECT_EQ(keysOf("a\nb\r\n", true), (std::vector<int>{'a', 'b'}));
    EXPECT_EQ(keysOf("a\nb", false), (std::vector<int>{'a', '\n', 'b'}));
}

TEST(KeyScript, DumpsStandBetweenKeys) {
    std::string error;
    const auto steps = parseKeyScript("x{png:a b.png}{text:t.txt}q", false, error);
    ASSERT_TRUE(steps);
    ASSERT_EQ(steps->size(), 4u);
    EXPECT_EQ((*steps)[1].kind, ScriptStep::Kind::Png);
    EXPECT_EQ((*steps)[1].file, "a b.png");
    EXPECT_EQ((*steps)[2].kind, ScriptStep::Kind::Text);
    EXPECT_EQ((*steps)[2].file, "t.txt");
}

TEST(KeyScript, BadTokensAreNamed) {
    struct Case {
        const char* script;
        const char* named;
    } cases[] = {
        {"a{Enterr}", "{Enterr}"}, {"{key:256}", "{key:256}"}, {"{key:}", "{key:}"},
        {"{key:-1}", "{key:-1}"},  {"{png:}", "{png:}"},       {"ab{Enter", "{Enter"},
        {"{ahead}", "{ahead}"},    {"{ahead}{ahead}a", "{ahead}"}, {"{}", "{}"},
    };
    // An {ahead} needs a key after it, so it is refused at the end and before another {ahead}. An
    // unclosed token is named from its brace onwards.
    for (const auto& c : cases) {
        std::string error, streamed;
        EXPECT_FALSE(parseKeyScript(c.script, false, error)) << c.script;
        EXPECT_NE(error.find(c.named), std::string::npos) << c.script << " -> " << error;
        std::istringstream in(c.script);
        EXPECT_FALSE(readKeyScript(in, false, streamed)) << c.script;
        EXPECT_EQ(streamed, error);
    }
}

// A keys file is read a piece at a time: tokens cut by the end of a piece, or by line
// breaks, are read whole, and every kind of step comes back as it went in.
TEST(KeyScript, AStreamedScriptKeepsEveryStep) {
    // The 65533 letters put the first brace just before byte 65536, so that token straddles the 64
    // KB boundary and has a line break inside it as well.
    std::string file = std::string(65533, 'a') + "{Ctrl-\nRight}{key:255}{ahead}{key:255}{ahead}b{png:p.png}\r\n{text:t}";
    std::istringstream in(file);
    std::string error;
    const auto script = readKeyScript(in, true, error);
    ASSERT_TRUE(script) << error;
    std::vector<ScriptStep> steps;
    KeyScript::Position at;
    while (auto step = script->next(at)) steps.push_back(*step);
    // Six steps follow the letters: Ctrl-Right, key 255 twice, 'b', and two dumps. An {ahead}
    // marks the next key and is no step itself.
    ASSERT_EQ(steps.size(), 65533u + 6);
    // Seven steps, so the last plain 'a' is checked along with the six after it.
    const auto tail = std::vector<ScriptStep>(steps.end() - 7, steps.end());
    const std::vector<std::pair<int, bool>> keys = {{'a', false}, {0xF4, false}, {255, false}, {255, true}, {'b', true}};
    for (size_t k = 0; k < keys.size(); ++k) {
        EXPECT_EQ(tail[k].kind, ScriptStep::Kind::Key) << k;
        EXPECT_EQ(tail[k].key, keys[k].first) << k;
        EXPECT_EQ(tail[k].ahead, keys[k].second) << k;
    }
    EXPECT_EQ(tail[5].kind, ScriptStep::Kind::Png);
    EXPECT_EQ(tail[5].file, "p.png");
    EXPECT_EQ(tail[6].kind, ScriptStep::Kind::Text);
    EXPECT_EQ(tail[6].file, "t");
    // About a byte a key.
    EXPECT_LT(script->storedBytes(), 65533u + 20);
}

}  // namespace
}  // namespace kesh
