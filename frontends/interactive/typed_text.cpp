#include "frontends/interactive/typed_text.h"

#include <array>

#include "screen/cp437.h"

namespace kesh {

std::optional<int> keyFromCodePoint(char32_t codePoint) {
    if (codePoint >= 0x20 && codePoint < 0x7F) return static_cast<int>(codePoint);
    // Only the upper half: the lower codes are control keys, not typed symbols.
    static const std::array<char32_t, 128> upper = [] {
        std::array<char32_t, 128> table{};
        for (int code = 128; code < 256; ++code) table[code - 128] = cp437ToUnicode(static_cast<uint8_t>(code));
        return table;
    }();
    if (codePoint == 0xA0) return std::nullopt;  // a no-break space is a space to the eye only
    for (int k = 0; k < 128; ++k)
        if (upper[k] == codePoint) return 128 + k;
    return std::nullopt;
}

std::optional<char32_t> Utf8Decoder::feed(uint8_t byte) {
    if (remaining_ > 0 && (byte & 0xC0) == 0x80) {
        value_ = (value_ << 6) | (byte & 0x3F);
        if (--remaining_ > 0) return std::nullopt;
        if (value_ < minimum_ || value_ > 0x10FFFF || (value_ >= 0xD800 && value_ <= 0xDFFF)) return std::nullopt;
        return value_;
    }
    // Anything else ends a sequence in progress, which is dropped.
    remaining_ = 0;
    if (byte < 0x80) return byte;
    if ((byte & 0xE0) == 0xC0) {
        value_ = byte & 0x1F, remaining_ = 1, minimum_ = 0x80;
    } else if ((byte & 0xF0) == 0xE0) {
        value_ = byte & 0x0F, remaining_ = 2, minimum_ = 0x800;
    } else if ((byte & 0xF8) == 0xF0) {
        value_ = byte & 0x07, remaining_ = 3, minimum_ = 0x10000;
    }
    return std::nullopt;
}

std::vector<int> keysFromUtf8(const char* text) {
    std::vector<int> keys;
    Utf8Decoder decoder;
    for (const char* p = text; *p; ++p)
        if (const auto codePoint = decoder.feed(static_cast<uint8_t>(*p)))
            if (const auto key = keyFromCodePoint(*codePoint)) keys.push_back(*key);
    return keys;
}

}  // namespace kesh
