#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "frontends/headless/script.h"
#include "screen/keyboard.h"
#include "screen/screen.h"

namespace kesh {

// Keys from a script, typed at a person's pace: the next key becomes available when the
// program waits for one (readKey, or POLLS_BEFORE_KEY polls in a row that found none), or at
// once when it was typed ahead. Dumps in the script are written when the program next waits.
// When the script is used up and the program waits again, the final dumps are written and
// InputEnded is thrown.
class HeadlessKeyboard final : public Keyboard {
public:
    static constexpr long POLLS_BEFORE_KEY = 100000;

    struct Options {
        std::string finalPng;
        std::string finalText;
        int scale = 1;
    };

    HeadlessKeyboard(const Screen& screen, KeyScript script, Options options);

    int keyReady() override;
    int readKey() override;

    // Writes the final dumps (once), if not written yet; false when a file could not be written.
    bool finish();
    const std::string& error() const { return error_; }
    // The screen as it stood when the script ran out while the program waited, if it did.
    const std::optional<Screen>& screenAtEnd() const { return screenAtEnd_; }
    // Keys handed to the program so far.
    long keysDelivered() const { return delivered_; }

private:
    // Writes the dumps that stand before the next key; the key, if one follows them.
    std::optional<ScriptStep> reachNextKey();
    // The next key, past any dumps before it, without taking anything.
    std::optional<ScriptStep> peekKey() const;
    bool writeDump(const ScriptStep& dump);
    [[noreturn]] void endOfInput();

    const Screen& screen_;
    KeyScript script_;
    Options options_;
    KeyScript::Position next_;
    long polls_ = 0;
    long delivered_ = 0;
    bool finished_ = false;
    std::string error_;
    std::optional<Screen> screenAtEnd_;
};

}  // namespace kesh
