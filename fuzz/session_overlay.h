#pragma once
// A session for a fuzzer made of a few lines over a whole one: each key the input names takes
// the input's lines, every other key keeps the lines of a plain session (the defaults, with a
// text screen). A short input so reaches every field of a file too long to be fuzzed whole.
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "files/session_format.h"
#include "files/text_file.h"
#include "state/program_state.h"

namespace kesh {

inline const std::string& plainSessionText() {
    static const std::string text = [] {
        auto state = std::make_unique<ProgramState>();
        setDefaults(*state);
        state->ruleText.fill('0');
        state->ruleMask.fill(FREE_MARK);
        SessionExtras extras;
        extras.screen.emplace();
        return formatSession(*state, extras);
    }();
    return text;
}

inline std::string overlaidSession(std::string_view input) {
    const auto keyOf = [](std::string_view line) { return std::string(trimmed(line).substr(0, trimmed(line).find_first_of(" \t"))); };
    const auto inputLines = splitLines(input);
    std::set<std::string> named;
    std::string text = versionLine("session") + "\n";
    for (std::size_t k = 0; k < inputLines.size(); ++k) {
        if (k == 0 && trimmed(inputLines[0]) == versionLine("session")) continue;
        named.insert(keyOf(inputLines[k]));
        text.append(inputLines[k]).append("\n");
    }
    const auto plainLines = splitLines(plainSessionText());
    for (std::size_t k = 1; k < plainLines.size(); ++k)
        if (!named.count(keyOf(plainLines[k]))) text.append(plainLines[k]).append("\n");
    return text;
}

}  // namespace kesh
