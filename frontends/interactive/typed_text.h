#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace kesh {

// The key a typed character gives: printable ASCII as itself, other characters as their
// code page 437 code when the adapter has them (so a typed é is 0x82); nullopt otherwise.
std::optional<int> keyFromCodePoint(char32_t codePoint);

// UTF-8 one byte at a time, as a terminal delivers it. Malformed input is skipped.
class Utf8Decoder {
public:
    // The code point the byte completes, if it completes one.
    std::optional<char32_t> feed(uint8_t byte);
    bool pending() const { return remaining_ > 0; }
    void reset() { remaining_ = 0; }

private:
    char32_t value_ = 0;
    char32_t minimum_ = 0;
    int remaining_ = 0;
};

// Every key of a UTF-8 text (SDL's text input).
std::vector<int> keysFromUtf8(const char* text);

}  // namespace kesh
