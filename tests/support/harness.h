#pragma once
// Test harness: a Session driven by a key script through the headless keyboard.
#include <gtest/gtest.h>

#include <string>

#include "app/program.h"
#include "frontends/headless/dump.h"
#include "frontends/headless/headless_keyboard.h"
#include "frontends/headless/script.h"

namespace kesh::test {

inline std::vector<ScriptStep> scriptSteps(const std::string& script) {
    std::string error;
    auto steps = parseKeyScript(script, false, error);
    EXPECT_TRUE(steps.has_value()) << error;
    return steps ? *steps : std::vector<ScriptStep>{};
}

inline std::tm fixedTime() { return *parseClockText("2026-12-22 14:00:00"); }

// A fresh Session with the defaults set, whose keyboard types `script`. Commands are called
// on `session` directly; a command that reads past the script's end throws InputEnded.
struct Harness {
    explicit Harness(const std::string& script = "", uint32_t seed = 1)
        : clock(fixedTime()), keyboard(screen, scriptSteps(script), {}), session(screen, keyboard, clock, seed) {
        setDefaults(session.state);
    }
    ProgramState& state() { return session.state; }
    std::string text() const { return screenText(screen); }
    // Row `row` of the character grid as UTF-8, trailing blanks trimmed.
    std::string row(int r) const {
        const std::string all = text();
        size_t start = 0;
        for (int k = 0; k < r; ++k) start = all.find('\n', start) + 1;
        return all.substr(start, all.find('\n', start) - start);
    }

    Screen screen;
    FixedClock clock;
    HeadlessKeyboard keyboard;
    Session session;
};

// The whole program run on a script, as `kesh --headless --keys script` runs it.
struct ProgramRun : Harness {
    explicit ProgramRun(const std::string& script, uint32_t seed = 1) : Harness(script, seed) {}
    // Runs the program; returns the text of the screen as it stood when the script ran out
    // (empty when the program ended before that, with 'q' say).
    std::string run() {
        runProgram(session, files);
        return keyboard.screenAtEnd() ? screenText(*keyboard.screenAtEnd()) : std::string();
    }
    // The screen as the script ran out; the final screen when the program ended first.
    const Screen& endScreen() const { return keyboard.screenAtEnd() ? *keyboard.screenAtEnd() : screen; }
    // The files of the run; none unless a test attaches them.
    RunFiles* files = nullptr;
};

}  // namespace kesh::test
