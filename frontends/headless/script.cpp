/*
 * Turns key script text into steps and stores them compactly. Text reaches ScriptParser in pieces
 * through feed, which passes each character to take; endToken handles a closed token, and keys and
 * dumps go into a KeyScript by add. KeyScript::next decodes what add encoded, so the two must
 * change together. The readers at the end differ in where the text comes from, and each calls
 * finish() after the last piece to catch a script that stops too early.
 */
#include "frontends/headless/script.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/text_file.h"
#include "screen/keyboard.h"

namespace kesh {

namespace {

// Names match exactly, case included. Brace is here because a bare '{' opens a token and so cannot
// be typed as itself.
const std::map<std::string, int>& namedKeys() {
    static const std::map<std::string, int> table = {
        {"Enter", keys::ENTER},         {"Esc", keys::ESC},          {"Backspace", keys::BACKSPACE},
        {"Tab", keys::TAB},             {"Up", keys::UP},            {"Down", keys::DOWN},
        {"Left", keys::LEFT},           {"Right", keys::RIGHT},      {"Ctrl-Left", keys::CTRL_LEFT},
        {"Ctrl-Right", keys::CTRL_RIGHT}, {"Ctrl-J", keys::CTRL_J},  {"Ctrl-K", keys::CTRL_K},
        {"Ctrl-L", keys::CTRL_L},       {"Brace", '{'},
    };
    return table;
}

// The length limit comes before atoi, so the number cannot overflow: "007" gives 7, while "256"
// and "1000" are refused.
bool parseCode(const std::string& digits, int& code) {
    if (digits.empty() || digits.size() > 3) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    code = std::atoi(digits.c_str());
    return code <= 255;
}

// After ESCAPE: what follows.
constexpr uint8_t ESCAPE = 0xFF;
// With A as 0x41, a plain A is stored as 41, a typed-ahead A as FF 01 41, key 255 as FF 00, and a
// dump as FF 02 with its step in dumps_.
constexpr uint8_t KEY_255 = 0, AHEAD = 1, DUMP = 2;

}  // namespace

KeyScript::KeyScript(const std::vector<ScriptStep>& steps) {
    for (const ScriptStep& step : steps) add(step);
}

void KeyScript::add(ScriptStep step) {
    if (step.kind != ScriptStep::Kind::Key) {
        bytes_.insert(bytes_.end(), {ESCAPE, DUMP});
        // The bytes hold no index for the dump: the nth dump mark belongs to the nth entry here,
        // so both must be appended together.
        dumps_.push_back(std::move(step));
    } else if (step.ahead) {
        // Tested before key 255, since the byte after AHEAD is read back as it is: a typed-ahead
        // 255 becomes FF 01 FF and needs no second escape.
        bytes_.insert(bytes_.end(), {ESCAPE, AHEAD, static_cast<uint8_t>(step.key)});
    } else if (step.key == ESCAPE) {
        bytes_.insert(bytes_.end(), {ESCAPE, KEY_255});
    } else {
        bytes_.push_back(static_cast<uint8_t>(step.key));
    }
}

std::optional<ScriptStep> KeyScript::next(Position& at) const {
    if (at.byte >= bytes_.size()) return std::nullopt;
    const uint8_t first = bytes_[at.byte++];
    if (first != ESCAPE) return ScriptStep{ScriptStep::Kind::Key, first, false, {}};
    const uint8_t mark = bytes_[at.byte++];
    if (mark == KEY_255) return ScriptStep{ScriptStep::Kind::Key, ESCAPE, false, {}};
    if (mark == AHEAD) return ScriptStep{ScriptStep::Kind::Key, bytes_[at.byte++], true, {}};
    return dumps_[at.dump++];
}

void ScriptParser::addKey(int code) {
    script_.add({ScriptStep::Kind::Key, code, ahead_, {}});
    ahead_ = false;
}

bool ScriptParser::feed(std::string_view text) {
    if (!error_.empty()) return false;
    for (const char c : text)
        if (!take(c)) return false;
    return true;
}

bool ScriptParser::take(char c) {
    // Dropped inside tokens too, so a token in a file may be broken across lines.
    if (fromFile_ && (c == '\n' || c == '\r')) return true;
    if (inToken_) {
        // Inside a token only '}' is special; a second '{' is part of its text. Outside one, '}'
        // is an ordinary key.
        if (c == '}') return endToken();
        token_ += c;
        return true;
    }
    if (c == '{') {
        inToken_ = true;
        token_.clear();
    } else {
        addKey(static_cast<unsigned char>(c));
    }
    return true;
}

bool ScriptParser::endToken() {
    inToken_ = false;
    const std::string whole = "{" + token_ + "}";
    int code = 0;
    if (auto named = namedKeys().find(token_); named != namedKeys().end()) {
        addKey(named->second);
    } else if (token_.rfind("key:", 0) == 0) {
        if (!parseCode(token_.substr(4), code)) {
            error_ = "bad key code: " + whole;
            return false;
        }
        addKey(code);
    } else if (token_ == "ahead") {
        if (ahead_) {
            error_ = "{ahead} twice before one key";
            return false;
        }
        // Kept until addKey uses it, even across a dump: in {ahead}{png:a.png}x the dump is stored
        // first and x is still typed ahead.
        ahead_ = true;
    } else if (token_.rfind("png:", 0) == 0 || token_.rfind("text:", 0) == 0) {
        const bool png = token_[0] == 'p';
        std::string file = token_.substr(png ? 4 : 5);
        if (file.empty()) {
            error_ = "no file name: " + whole;
            return false;
        }
        script_.add({png ? ScriptStep::Kind::Png : ScriptStep::Kind::Text, 0, false, std::move(file)});
    } else {
        error_ = "unknown token: " + whole;
        return false;
    }
    return true;
}

bool ScriptParser::finish() {
    if (!error_.empty()) return false;
    if (inToken_) {
        error_ = "unclosed token: {" + token_;
        return false;
    }
    if (ahead_) {
        error_ = "{ahead} with no key after it";
        return false;
    }
    return true;
}

namespace {

// The script in pieces: `read` fills the buffer and gives how much (0 at the end).
template <typename Read>
std::optional<KeyScript> readPieces(bool fromFile, std::string& error, Read read) {
    // The parser outlives each buffer, so a token may begin in one piece and end in the next.
    ScriptParser parser(fromFile);
    char buffer[65536];
    for (;;) {
        const std::size_t got = read(buffer, sizeof buffer);
        if (got == 0) break;
        if (!parser.feed(std::string_view(buffer, got))) {
            error = parser.error();
            return std::nullopt;
        }
    }
    // A read that fails also returns 0 and tells it by setting error, so error must be empty on
    // entry. It is looked at before finish(), or a token cut off by the failure would be reported
    // as unclosed.
    if (!error.empty()) return std::nullopt;
    if (!parser.finish()) {
        error = parser.error();
        return std::nullopt;
    }
    return std::move(parser.script());
}

}  // namespace

std::optional<KeyScript> readKeyScript(std::istream& in, bool fromFile, std::string& error) {
    return readPieces(fromFile, error, [&in](char* buffer, std::size_t size) {
        in.read(buffer, static_cast<std::streamsize>(size));
        // The last, short read sets the stream's fail state, but gcount still gives the characters
        // it got; the read after it gives 0 and ends the loop.
        return static_cast<std::size_t>(in.gcount());
    });
}

std::optional<KeyScript> readKeysFile(const std::string& path, std::string& error) {
    // Without O_NONBLOCK, opening a FIFO would wait here until some writer opened it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read --keys-file " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // Closes the descriptor on every return below, including those after a failed read or a bad
    // token.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        error = "cannot read --keys-file " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // A terminal is a character device and a FIFO is no regular file either, so both are let past
    // the notAFile test below.
    const bool stream = S_ISFIFO(status.st_mode) || ::isatty(fd);
    if (const char* why = notAFile(status.st_mode); why && !stream) {
        error = "--keys-file " + path + " " + why;
        return std::nullopt;
    }
    // A stream's keys are waited for once it is open (a FIFO without a writer ends at once).
    if (stream && ::fcntl(fd, F_SETFL, O_RDONLY) != 0) {
        error = "cannot read --keys-file " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::size_t total = 0;
    return readPieces(true, error, [&](char* buffer, std::size_t size) -> std::size_t {
        for (;;) {
            const ssize_t got = ::read(fd, buffer, size);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                error = "cannot read --keys-file " + path + ": " + std::strerror(errno);
                return 0;
            }
            total += static_cast<std::size_t>(got);
            // Counted while reading, since a stream has no size to ask for beforehand. Exactly
            // 67108864 bytes pass and one more is refused; the shift by 20 turns that limit into
            // the 64 of the message.
            if (total > MAX_KEYS_FILE_BYTES) {
                error = "--keys-file " + path + " holds more than " + std::to_string(MAX_KEYS_FILE_BYTES >> 20) + " MB of keys";
                return 0;
            }
            return static_cast<std::size_t>(got);
        }
    });
}

std::optional<std::vector<ScriptStep>> parseKeyScript(const std::string& script, bool fromFile, std::string& error) {
    ScriptParser parser(fromFile);
    if (!parser.feed(script) || !parser.finish()) {
        error = parser.error();
        return std::nullopt;
    }
    std::vector<ScriptStep> steps;
    KeyScript::Position at;
    while (auto step = parser.script().next(at)) steps.push_back(std::move(*step));
    return steps;
}

}  // namespace kesh
