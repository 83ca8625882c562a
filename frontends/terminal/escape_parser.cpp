#include "frontends/terminal/escape_parser.h"

#include <cstdlib>

#include "screen/keyboard.h"

namespace kesh {

namespace {

TerminalInput key(int code) { return {TerminalInput::Kind::Key, code, false}; }

// The numbers of "1;5": empty fields count as absent (0).
std::vector<int> numbers(const std::string& text) {
    std::vector<int> out;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(';', start);
        const std::string field = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        out.push_back(field.empty() || field.size() > 5 ? 0 : std::atoi(field.c_str()));
        if (end == std::string::npos) return out;
        start = end + 1;
    }
}

struct ExtendedKey {
    int plain;
    int withCtrl;  // 0: none
};

// Keys named by a final letter: CSI A, SS3 A, and CSI 1;5 A with a modifier.
ExtendedKey letterKey(uint8_t final) {
    switch (final) {
        case 'A': return {keys::UP, 0};
        case 'B': return {keys::DOWN, 0};
        case 'C': return {keys::RIGHT, keys::CTRL_RIGHT};
        case 'D': return {keys::LEFT, keys::CTRL_LEFT};
        case 'H': return {0xC7, 0xF7};  // Home
        case 'F': return {0xCF, 0xF5};  // End
        case 'P': return {0xBB, 0};     // F1 ... F4
        case 'Q': return {0xBC, 0};
        case 'R': return {0xBD, 0};
        case 'S': return {0xBE, 0};
        case 'Z': return {0x8F, 0};     // Shift-Tab
        default: return {0, 0};
    }
}

// Keys named by a number: CSI 3 ~, CSI 5;5 ~ with a modifier.
ExtendedKey tildeKey(int number) {
    switch (number) {
        case 1: case 7: return {0xC7, 0xF7};  // Home
        case 2: return {0xD2, 0};             // Insert
        case 3: return {0xD3, 0};             // Delete
        case 4: case 8: return {0xCF, 0xF5};  // End
        case 5: return {0xC9, 0};             // Page Up
        case 6: return {0xD1, 0xF6};          // Page Down
        case 11: return {0xBB, 0};            // F1 ... F5
        case 12: return {0xBC, 0};
        case 13: return {0xBD, 0};
        case 14: return {0xBE, 0};
        case 15: return {0xBF, 0};
        case 17: return {0xC0, 0};            // F6 ... F10
        case 18: return {0xC1, 0};
        case 19: return {0xC2, 0};
        case 20: return {0xC3, 0};
        case 21: return {0xC4, 0};
        default: return {0, 0};
    }
}

// A modifier field m is 1 + a bit set: 1 Shift, 2 Alt, 4 Ctrl.
bool withCtrl(int modifier) { return modifier > 1 && ((modifier - 1) & 4) != 0; }

void emit(const ExtendedKey& k, bool ctrl, std::vector<TerminalInput>& out) {
    const int code = ctrl ? k.withCtrl : k.plain;
    if (code) out.push_back(key(code));
}

}  // namespace

void EscapeParser::ground(uint8_t byte, std::vector<TerminalInput>& out) {
    if (byte >= 0x80 || utf8_.pending()) {
        if (const auto codePoint = utf8_.feed(byte)) {
            if (*codePoint < 0x80) {
                ground(static_cast<uint8_t>(*codePoint), out);  // a sequence cut short by a plain byte
            } else if (const auto k = keyFromCodePoint(*codePoint)) {
                out.push_back(key(*k));
            }
        }
        return;
    }
    if (byte == 27) {
        state_ = State::Escape;
    } else if (byte == 127) {
        out.push_back(key(keys::BACKSPACE));
    } else if (byte != 0) {
        out.push_back(key(byte));
    }
}

void EscapeParser::feed(uint8_t byte, std::vector<TerminalInput>& out) {
    switch (state_) {
        case State::Ground: ground(byte, out); return;
        case State::Escape:
            if (byte == '[') {
                state_ = State::Csi;
                parameters_.clear();
            } else if (byte == 'O') {
                state_ = State::Ss3;
            } else {
                // Esc and then another key typed at once (or Alt with it): both keys.
                state_ = State::Ground;
                out.push_back(key(keys::ESC));
                ground(byte, out);
            }
            return;
        case State::Ss3:
            state_ = State::Ground;
            // rxvt sends SS3 c / SS3 d for Ctrl-Right / Ctrl-Left.
            if (byte == 'c') out.push_back(key(keys::CTRL_RIGHT));
            else if (byte == 'd') out.push_back(key(keys::CTRL_LEFT));
            else emit(letterKey(byte), false, out);
            return;
        case State::Csi:
            if (byte >= 0x40 && byte <= 0x7E) {
                state_ = State::Ground;
                finishCsi(byte, out);
            } else if (byte >= 0x20 && byte < 0x40 && parameters_.size() < 64) {
                parameters_ += static_cast<char>(byte);
            } else if (byte < 0x20 || byte >= 0x80) {
                // Not a sequence after all: drop what was read and take the byte afresh.
                state_ = State::Ground;
                ground(byte, out);
            }
            return;
    }
}

void EscapeParser::finishCsi(uint8_t final, std::vector<TerminalInput>& out) {
    if (!parameters_.empty() && parameters_[0] == '?') {
        if (final == 'c') {
            // The device attributes: ?62;4;22c, where 4 says sixel graphics.
            TerminalInput answer{TerminalInput::Kind::DeviceAttributes, 0, false};
            const std::vector<int> fields = numbers(parameters_.substr(1));
            for (size_t k = 1; k < fields.size(); ++k) answer.sixel = answer.sixel || fields[k] == 4;
            out.push_back(answer);
        }
        return;
    }
    const std::vector<int> fields = numbers(parameters_);
    const int modifier = fields.size() >= 2 ? fields[1] : 0;
    if (final == '~')
        emit(tildeKey(fields[0]), withCtrl(modifier), out);
    else if (fields[0] <= 1)
        emit(letterKey(final), withCtrl(modifier), out);
    // Any other sequence (a report, a key with no code) is dropped whole.
}

void EscapeParser::timeOut(std::vector<TerminalInput>& out) {
    const State state = state_;
    state_ = State::Ground;
    utf8_.reset();
    if (state == State::Escape) {
        out.push_back(key(keys::ESC));
    } else if (state == State::Ss3) {
        // Alt-O, or Esc and O typed fast.
        out.push_back(key(keys::ESC));
        out.push_back(key('O'));
    } else if (state == State::Csi && parameters_.empty()) {
        out.push_back(key(keys::ESC));
        out.push_back(key('['));
    }
}

}  // namespace kesh
