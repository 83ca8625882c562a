#include "frontends/headless/script.h"

#include <cstdlib>
#include <map>

#include "screen/keyboard.h"

namespace kesh {

namespace {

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

bool parseCode(const std::string& digits, int& code) {
    if (digits.empty() || digits.size() > 3) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    code = std::atoi(digits.c_str());
    return code <= 255;
}

}  // namespace

std::optional<std::vector<ScriptStep>> parseKeyScript(const std::string& raw, bool fromFile, std::string& error) {
    std::string script;
    for (char c : raw)
        if (!fromFile || (c != '\n' && c != '\r')) script += c;

    std::vector<ScriptStep> steps;
    bool ahead = false;
    auto addKey = [&](int code) {
        steps.push_back({ScriptStep::Kind::Key, code, ahead, {}});
        ahead = false;
    };
    for (size_t at = 0; at < script.size(); ++at) {
        const char c = script[at];
        if (c != '{') {
            addKey(static_cast<unsigned char>(c));
            continue;
        }
        const size_t close = script.find('}', at);
        if (close == std::string::npos) {
            error = "unclosed token: " + script.substr(at);
            return std::nullopt;
        }
        const std::string token = script.substr(at + 1, close - at - 1);
        const std::string whole = "{" + token + "}";
        at = close;
        int code = 0;
        if (auto named = namedKeys().find(token); named != namedKeys().end()) {
            addKey(named->second);
        } else if (token.rfind("key:", 0) == 0) {
            if (!parseCode(token.substr(4), code)) {
                error = "bad key code: " + whole;
                return std::nullopt;
            }
            addKey(code);
        } else if (token == "ahead") {
            if (ahead) {
                error = "{ahead} twice before one key";
                return std::nullopt;
            }
            ahead = true;
        } else if (token.rfind("png:", 0) == 0 || token.rfind("text:", 0) == 0) {
            const bool png = token[0] == 'p';
            const std::string file = token.substr(png ? 4 : 5);
            if (file.empty()) {
                error = "no file name: " + whole;
                return std::nullopt;
            }
            steps.push_back({png ? ScriptStep::Kind::Png : ScriptStep::Kind::Text, 0, false, file});
        } else {
            error = "unknown token: " + whole;
            return std::nullopt;
        }
    }
    if (ahead) {
        error = "{ahead} with no key after it";
        return std::nullopt;
    }
    return steps;
}

}  // namespace kesh
