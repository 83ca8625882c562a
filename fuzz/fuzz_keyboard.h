#pragma once
#include <cstddef>
#include <cstdint>

#include "screen/keyboard.h"

namespace kesh {

// Keys from a fuzzer's bytes. Byte 0xFF marks the key after it as typed ahead (available at
// once, so it interrupts a display); every other byte is a key that arrives when the program
// waits for it, or after POLLS_BEFORE_KEY polls in a row. Input ends after MAX_KEYS keys or
// at the end of the bytes, so the work per input stays bounded.
class FuzzKeyboard final : public Keyboard {
public:
    static constexpr long POLLS_BEFORE_KEY = 64;
    static constexpr long MAX_KEYS = 400;

    FuzzKeyboard(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    int keyReady() override {
        if (next_ >= size_ || delivered_ >= MAX_KEYS) {
            if (++polls_ > POLLS_BEFORE_KEY) throw InputEnded{};
            return 0;
        }
        if (data_[next_] == 0xFF || polls_ >= POLLS_BEFORE_KEY) return 255;
        ++polls_;
        return 0;
    }

    int readKey() override {
        if (next_ < size_ && data_[next_] == 0xFF) ++next_;
        if (next_ >= size_ || delivered_ >= MAX_KEYS) throw InputEnded{};
        polls_ = 0;
        ++delivered_;
        return data_[next_++];
    }

    long keysDelivered() const { return delivered_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t next_ = 0;
    long polls_ = 0;
    long delivered_ = 0;
};

}  // namespace kesh
