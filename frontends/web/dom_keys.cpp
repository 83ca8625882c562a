#include "frontends/web/dom_keys.h"

#include "frontends/interactive/typed_text.h"
#include "screen/keyboard.h"

namespace kesh {

namespace {

struct NamedKey {
    std::string_view name;
    int plain;  // 0: none
    int withCtrl;
};

// The keys that type no character, by their KeyboardEvent.key names.
constexpr NamedKey kNamed[] = {
    {"Enter", keys::ENTER, keys::ENTER},
    {"Backspace", keys::BACKSPACE, keys::BACKSPACE},
    {"Escape", keys::ESC, keys::ESC},
    {"Tab", keys::TAB, keys::TAB},
    {"ArrowUp", keys::UP, 0},
    {"ArrowDown", keys::DOWN, 0},
    {"ArrowLeft", keys::LEFT, keys::CTRL_LEFT},
    {"ArrowRight", keys::RIGHT, keys::CTRL_RIGHT},
    {"Home", 0xC7, 0xF7},
    {"End", 0xCF, 0xF5},
    {"PageUp", 0xC9, 0},
    {"PageDown", 0xD1, 0xF6},
    {"Insert", 0xD2, 0},
    {"Delete", 0xD3, 0},
    {"F1", 0xBB, 0}, {"F2", 0xBC, 0}, {"F3", 0xBD, 0}, {"F4", 0xBE, 0}, {"F5", 0xBF, 0},
    {"F6", 0xC0, 0}, {"F7", 0xC1, 0}, {"F8", 0xC2, 0}, {"F9", 0xC3, 0}, {"F10", 0xC4, 0},
};

// The one code point of a key name that is a single character, or none.
std::optional<char32_t> singleCodePoint(std::string_view text) {
    if (text.empty()) return std::nullopt;
    Utf8Decoder decoder;
    std::optional<char32_t> last;
    for (size_t k = 0; k < text.size(); ++k) {
        last = decoder.feed(static_cast<uint8_t>(text[k]));
        if (last && k + 1 != text.size()) return std::nullopt;
    }
    return last;
}

}  // namespace

std::optional<int> keyFromDom(const DomKey& press) {
    for (const NamedKey& named : kNamed)
        if (named.name == press.key) {
            const int code = press.ctrl ? named.withCtrl : named.plain;
            return code ? std::optional<int>(code) : std::nullopt;
        }
    const auto codePoint = singleCodePoint(press.key);
    if (!codePoint) return std::nullopt;
    // Ctrl-A ... Ctrl-Z give 1 ... 26, as the console gives them; AltGr (Ctrl with Alt) types
    // its character.
    if (press.ctrl && !press.alt) {
        const char32_t c = *codePoint;
        if (c >= 'a' && c <= 'z') return static_cast<int>(c - 'a' + 1);
        if (c >= 'A' && c <= 'Z') return static_cast<int>(c - 'A' + 1);
        return std::nullopt;
    }
    return keyFromCodePoint(*codePoint);
}

PaceKey paceKeyFromDom(const DomKey& press) {
    if (press.ctrl) return PaceKey::None;  // Ctrl-End and Ctrl-PgDn are the program's
    if (press.key == "PageUp") return PaceKey::Faster;
    if (press.key == "PageDown") return PaceKey::Slower;
    if (press.key == "End") return PaceKey::FullSpeed;
    return PaceKey::None;
}

}  // namespace kesh
