#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>

#include "screen/keyboard.h"

namespace kesh {

// Keys from a fuzzer's bytes. The first byte sets the pace. Below PATIENT_BELOW (one input in
// eight) the keyboard is patient: a key arrives when the program reads one or after
// PATIENT_POLLS polls in a row (as in a headless run), so long computations run to their
// end, until the input has run for PATIENT_TIME; then, as in every other input, a key
// arrives after IMPATIENT_POLLS polls in a row and cuts long work short. (The time, not a
// count of polls, bounds patience: some computations poll only every few hundred thousand
// steps. It keeps an input within the fuzzer's time per input.) After the first byte, 0xFF
// marks the key after it as typed ahead (available at once, so it interrupts a display);
// every other byte is a key. Input ends after MAX_KEYS keys or at the end of the bytes.
class FuzzKeyboard final : public Keyboard {
public:
    static constexpr uint8_t PATIENT_BELOW = 0x20;
    static constexpr long PATIENT_POLLS = 100000;
    static constexpr std::chrono::seconds PATIENT_TIME{8};
    static constexpr long IMPATIENT_POLLS = 64;
    static constexpr long MAX_KEYS = 4096;

    FuzzKeyboard(const uint8_t* data, size_t size) : data_(data), size_(size) {
        if (size_ == 0) return;
        patient_ = data_[0] < PATIENT_BELOW;
        next_ = 1;
    }

    int keyReady() override {
        const bool ended = next_ >= size_ || delivered_ >= MAX_KEYS;
        if (!ended && data_[next_] == 0xFF) return 255;
        if (patient_ && std::chrono::steady_clock::now() - start_ > PATIENT_TIME) patient_ = false;
        if (polls_ < (patient_ ? PATIENT_POLLS : IMPATIENT_POLLS)) {
            ++polls_;
            return 0;
        }
        if (ended) throw InputEnded{};
        return 255;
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
    bool patient_ = false;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    long delivered_ = 0;
};

}  // namespace kesh
