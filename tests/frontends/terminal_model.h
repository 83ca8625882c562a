/*
 * Turns the bytes a program writes to a terminal back into cells, so tests can compare text,
 * colours, cursor and modes. feed passes bytes one at a time to step, a state machine that sends
 * plain text to put and finished control sequences to csi, which moves the cursor, clears, logs
 * modes or hands colours to sgr. The progress of a sequence is kept in members, so it may be split
 * at any byte between two feed calls. put and clear change the same cell frame that row, text and
 * at read.
 */
#pragma once
// A small model of an xterm-like screen, enough to read back what the terminal front-end
// writes: cursor positioning, clearing, colours (16 and 24-bit), UTF-8 text without wrap.
// Device control strings (sixel images) are kept aside; other controls are ignored.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/interactive/typed_text.h"
#include "frontends/terminal/cell_frame.h"
#include "screen/cp437.h"
#include "screen/render.h"

namespace kesh::test {

class TerminalModel {
public:
    TerminalModel(int width, int height) : screen_(width, height) { clear(); }

    void feed(std::string_view bytes) {
        for (const char c : bytes) step(static_cast<uint8_t>(c));
    }
    const CellFrame& screen() const { return screen_; }
    const Cell& at(int row, int column) const { return screen_.at(row, column); }
    // Row `row` as UTF-8, trailing blanks trimmed.
    std::string row(int r) const {
        std::string out;
        for (int c = 0; c < screen_.width; ++c) appendUtf8(out, screen_.at(r, c).glyph);
        // For an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0: an empty
        // string.
        return out.substr(0, out.find_last_not_of(' ') + 1);
    }
    std::string text() const {
        std::string out;
        for (int r = 0; r < screen_.height; ++r) out += row(r) + '\n';
        return out;
    }
    // Where the terminal's cursor stands, from 0.
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }
    // The device control strings received, in order (a sixel image each).
    const std::vector<std::string>& controlStrings() const { return controlStrings_; }
    // Private modes last set (h) or reset (l), by number: 1049, 25, 7.
    int mode(int number) const {
        // modes_ is a log, so the search goes backwards to the latest entry. A mode never
        // mentioned gives -1, which tests can tell from an explicit reset.
        for (auto it = modes_.rbegin(); it != modes_.rend(); ++it)
            if (it->first == number) return it->second;
        return -1;
    }

private:
    enum class State { Ground, Escape, Csi, Dcs, DcsEscape };

    // Finds the palette number of an exact colour; 255 stands for one outside the 16.
    static uint8_t indexOf(int r, int g, int b) {
        for (int k = 0; k < 16; ++k) {
            const Rgb c = textColour(k);
            if (c.r == r && c.g == g && c.b == b) return static_cast<uint8_t>(k);
        }
        return 255;
    }
    // ANSI counts red as 1 and blue as 4, the screen's palette the other way round, so bits 0 and
    // 2 change places and green stays: 1 becomes 4, 6 becomes 3.
    static uint8_t fromAnsi(int n) { return static_cast<uint8_t>((n & 2) | ((n & 1) << 2) | ((n & 4) >> 2)); }

    void clear() {
        for (Cell& cell : screen_.cells) cell = {U' ', 7, 0};
    }

    void sgr(const std::vector<int>& p) {
        for (size_t k = 0; k < p.size(); ++k) {
            const int n = p[k];
            if (n == 0) fg_ = 7, bg_ = 0;
            else if (n >= 30 && n <= 37) fg_ = fromAnsi(n - 30);
            else if (n >= 90 && n <= 97) fg_ = static_cast<uint8_t>(8 + fromAnsi(n - 90));
            else if (n >= 40 && n <= 47) bg_ = fromAnsi(n - 40);
            else if (n >= 100 && n <= 107) bg_ = static_cast<uint8_t>(8 + fromAnsi(n - 100));
            else if ((n == 38 || n == 48) && k + 4 < p.size() && p[k + 1] == 2) {
                (n == 38 ? fg_ : bg_) = indexOf(p[k + 2], p[k + 3], p[k + 4]);
                // Steps over 2;r;g;b, which must not be read as codes of their own: a 0 among them
                // would reset both colours.
                k += 4;
            }
        }
    }

    void csi(char final) {
        std::vector<int> p;
        bool privateMode = !params_.empty() && params_[0] == '?';
        std::string list = privateMode ? params_.substr(1) : params_;
        size_t start = 0;
        for (;;) {
            const size_t end = list.find(';', start);
            const std::string f = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
            // An empty field counts as 0, and even an empty list yields one entry, so p[0] exists
            // below: ESC[m resets the colours and ESC[H goes home.
            p.push_back(f.empty() ? 0 : std::stoi(f));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        if (privateMode) {
            if (final == 'h' || final == 'l') modes_.push_back({p[0], final == 'h' ? 1 : 0});
            return;
        }
        if (final == 'H') {
            // Positions count from 1 in the sequence and from 0 here, with 0 taken as 1: 5;10
            // gives row 4, column 9.
            row_ = std::max(1, p[0]) - 1;
            column_ = (p.size() > 1 ? std::max(1, p[1]) : 1) - 1;
        } else if (final == 'J' && p[0] == 2) {
            clear();
        } else if (final == 'm') {
            sgr(p);
        }
    }

    void put(char32_t glyph) {
        // H is not clamped to the screen, so the cursor may stand outside it; glyphs put there are
        // dropped.
        if (row_ < screen_.height && column_ < screen_.width) screen_.at(row_, column_) = {glyph, fg_, bg_};
        // At the last column the cursor stays, and further glyphs overwrite that cell.
        if (column_ < screen_.width - 1) ++column_;  // no wrap
    }

    void step(uint8_t byte) {
        switch (state_) {
            case State::Ground:
                // Control bytes below 0x20 other than ESC are dropped, so a carriage return or
                // line feed does not move the cursor.
                if (byte == 27) state_ = State::Escape;
                else if (byte >= 0x20 || byte >= 0x80) {
                    if (const auto cp = utf8_.feed(byte)) put(*cp);
                }
                return;
            case State::Escape:
                if (byte == '[') state_ = State::Csi, params_.clear();
                else if (byte == 'P') state_ = State::Dcs, dcs_.clear();
                else state_ = State::Ground;
                return;
            case State::Csi:
                if (byte >= 0x40 && byte <= 0x7E) {
                    state_ = State::Ground;
                    csi(static_cast<char>(byte));
                } else {
                    params_ += static_cast<char>(byte);
                }
                return;
            case State::Dcs:
                if (byte == 27) state_ = State::DcsEscape;
                else dcs_ += static_cast<char>(byte);
                return;
            case State::DcsEscape:
                // The byte after ESC, normally the backslash of the terminator, is dropped, and
                // the stored string starts right after ESC P.
                state_ = State::Ground;
                controlStrings_.push_back(dcs_);
                return;
        }
    }

    CellFrame screen_;
    State state_ = State::Ground;
    std::string params_, dcs_;
    Utf8Decoder utf8_;
    int row_ = 0, column_ = 0;
    uint8_t fg_ = 7, bg_ = 0;
    std::vector<std::string> controlStrings_;
    std::vector<std::pair<int, int>> modes_;
};

// Two frames show the same: the same glyphs and backgrounds, and the same foreground where
// a glyph is drawn.
inline bool sameLook(const Cell& a, const Cell& b) {
    return a.glyph == b.glyph && a.background == b.background && (a.glyph == U' ' || a.foreground == b.foreground);
}

}  // namespace kesh::test
