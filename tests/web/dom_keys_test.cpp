/*
 * Checks how browser key names and modifier flags turn into the program's key codes, and which
 * keys control the pace instead. Both mappings are pure functions of a DomKey, so no screen or
 * session is needed.
 */
#include "frontends/web/dom_keys.h"

#include <gtest/gtest.h>

#include "screen/keyboard.h"

namespace kesh {
namespace {

TEST(DomKeys, GiveTheProgramsKeyCodes) {
    struct Case {
        DomKey press;
        std::optional<int> key;
    };
    // Flags left out of the braces are off. Letters with Ctrl give their place in the alphabet
    // whatever their case, so s is 19 and O is 15. The function keys run consecutively, F1 at 0xBB
    // to F10 at 0xC4. A name that types nothing, such as Shift or Dead, gives no key, while the
    // single letter F remains a character.
    const Case cases[] = {
        {{"a"}, 'a'},
        {{"A"}, 'A'},
        {{"{"}, '{'},
        {{"é"}, 0x82},  // code page 437
        {{"€"}, std::nullopt},
        {{"Enter"}, keys::ENTER},
        {{"Backspace"}, keys::BACKSPACE},
        {{"Escape"}, keys::ESC},
        {{"Tab"}, keys::TAB},
        {{"ArrowUp"}, keys::UP},
        {{"ArrowDown"}, keys::DOWN},
        {{"ArrowLeft"}, keys::LEFT},
        {{"ArrowRight", true}, keys::CTRL_RIGHT},
        {{"ArrowUp", true}, std::nullopt},
        {{"F1"}, 0xBB},
        {{"F10"}, 0xC4},
        {{"PageDown", true}, 0xF6},
        {{"s", true}, 19},  // Ctrl-S: save
        {{"O", true}, 15},  // Ctrl-O with Shift or Caps Lock
        {{"j", true}, keys::CTRL_J},
        {{"@", true, true}, '@'},  // AltGr types its character
        {{"1", true}, std::nullopt},
        {{"Shift"}, std::nullopt},
        {{"Dead"}, std::nullopt},
        {{"F"}, 'F'},
        {{""}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(keyFromDom(c.press), c.key) << c.press.key << " ctrl " << c.press.ctrl;
}

TEST(DomKeys, PaceKeysAreThePages) {
    // Without Ctrl these three must be claimed as pace keys.
    EXPECT_EQ(paceKeyFromDom({"PageUp"}), PaceKey::Faster);
    EXPECT_EQ(paceKeyFromDom({"PageDown"}), PaceKey::Slower);
    EXPECT_EQ(paceKeyFromDom({"End"}), PaceKey::FullSpeed);
    // With Ctrl they are the program's keys.
    EXPECT_EQ(paceKeyFromDom({"End", true}), PaceKey::None);
    EXPECT_EQ(paceKeyFromDom({"a"}), PaceKey::None);
}

}  // namespace
}  // namespace kesh
