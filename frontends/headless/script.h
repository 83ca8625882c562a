#pragma once
#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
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

// The steps of a key script held compactly, so that scripts of millions of keys cost about
// a byte a key: a plain key is its byte; key 255, a typed-ahead key and a dump are marked by
// an escape byte (dumps keep their file names apart, in order).
class KeyScript {
public:
    // Where a reading of the script stands.
    struct Position {
        size_t byte = 0;
        size_t dump = 0;
    };

    KeyScript() = default;
    KeyScript(const std::vector<ScriptStep>& steps);

    void add(ScriptStep step);
    // The step at `at`, moving `at` past it; nullopt at the end of the script.
    std::optional<ScriptStep> next(Position& at) const;
    size_t storedBytes() const { return bytes_.size(); }

private:
    std::vector<uint8_t> bytes_;
    std::vector<ScriptStep> dumps_;
};

// Reads a key script piece by piece: each character is its key, except '{', which opens a
// token. Line breaks are dropped first when `fromFile` is set. After the first bad token
// (named in error()) it takes nothing more.
class ScriptParser {
public:
    explicit ScriptParser(bool fromFile) : fromFile_(fromFile) {}
    bool feed(std::string_view text);
    // The end of the script: an unclosed token or a lone {ahead} is bad here.
    bool finish();
    const std::string& error() const { return error_; }
    KeyScript& script() { return script_; }

private:
    bool take(char c);
    bool endToken();
    void addKey(int code);

    bool fromFile_;
    bool inToken_ = false;
    std::string token_;  // between '{' and '}'
    bool ahead_ = false;
    KeyScript script_;
    std::string error_;
};

// The whole script from a stream (a keys file), read a piece at a time. nullopt with the
// bad token named in `error` when the script is not well formed.
std::optional<KeyScript> readKeyScript(std::istream& in, bool fromFile, std::string& error);

// The most a keys file may hold (the help says so): about 64 million keys.
constexpr std::size_t MAX_KEYS_FILE_BYTES = std::size_t{64} << 20;

// A keys file: a regular file, or a pipe or terminal where the keys come as a stream, opened
// without blocking and read to its end. nullopt with the reason (the file, its kind, its
// size, a bad token) in `error`.
std::optional<KeyScript> readKeysFile(const std::string& path, std::string& error);

// A short script as a list of steps.
std::optional<std::vector<ScriptStep>> parseKeyScript(const std::string& script, bool fromFile, std::string& error);

}  // namespace kesh
