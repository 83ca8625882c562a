#pragma once
#include <optional>
#include <string>
#include <vector>

namespace kesh {

// One step of a key script.
struct ScriptStep {
    enum class Kind { Key, Png, Text };
    Kind kind = Kind::Key;
    int key = 0;          // Key: the code 0 ... 255
    bool ahead = false;   // Key: typed ahead, available at once
    std::string file;     // Png, Text: where the screen goes
};

// Parses a key script: each character is its key, except '{', which opens a token.
// nullopt with the bad token named in `error` when the script is not well formed.
// Line breaks are dropped first when `fromFile` is set.
std::optional<std::vector<ScriptStep>> parseKeyScript(const std::string& script, bool fromFile, std::string& error);

}  // namespace kesh
