#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>

#include "screen/keyboard.h"

namespace kesh {

// Keys from a fuzzer's bytes. The first byte sets the pace and the length. When its low three
// bits are 0 (one input in eight) the keyboard is patient: a key arrives when the program
// reads one or after PATIENT_POLLS polls in a row (as in a headless run), so long
// computations run to their end, until the input has run for PATIENT_TIME; then, as in every
// other input, a key arrives after IMPATIENT_POLLS polls in a row and cuts long work short.
// When its bits 3 and 4 are both set (one input in four) the input runs to LONG_KEYS keys,
// otherwise to SHORT_KEYS, so that most inputs stay quick however long the fuzzer lets them
// grow. After the first byte, 0xFF marks the key after it as typed ahead (available at once,
// so it interrupts a display); every other byte is a key. Input ends after its keys, at the
// end of the bytes, or once it has run for INPUT_TIME, well within the fuzzer's time per
// input. (Time, not a count of polls, bounds the work: some computations poll only every few
// hundred thousand steps, so that even 64 polls can take seconds under the sanitizers.)
class FuzzKeyboard final : public Keyboard {
public:
    static constexpr uint8_t PACE_BITS = 0x07, LENGTH_BITS = 0x18;
    static constexpr long PATIENT_POLLS = 100000;
    static constexpr std::chrono::seconds PATIENT_TIME{5};
    static constexpr std::chrono::seconds INPUT_TIME{15};
    static constexpr long IMPATIENT_POLLS = 64;
    static constexpr long SHORT_KEYS = 100, LONG_KEYS = 4096;

    FuzzKeyboard(const uint8_t* data, size_t size) : data_(data), size_(size) {
        if (size_ == 0) return;
        patient_ = (data_[0] & PACE_BITS) == 0;
        maxKeys_ = (data_[0] & LENGTH_BITS) == LENGTH_BITS ? LONG_KEYS : SHORT_KEYS;
        next_ = 1;
    }

    int keyReady() override {
        const auto spent = std::chrono::steady_clock::now() - start_;
        if (spent > INPUT_TIME) throw InputEnded{};
        const bool ended = next_ >= size_ || delivered_ >= maxKeys_;
        if (!ended && data_[next_] == 0xFF) return 255;
        if (patient_ && spent > PATIENT_TIME) {
            // Out of patience: the work under way stops at once, not after many more polls.
            patient_ = false;
            polls_ = IMPATIENT_POLLS;
        }
        if (polls_ < (patient_ ? PATIENT_POLLS : IMPATIENT_POLLS)) {
            ++polls_;
            return 0;
        }
        if (ended) throw InputEnded{};
        return 255;
    }

    int readKey() override {
        if (next_ < size_ && data_[next_] == 0xFF) ++next_;
        if (next_ >= size_ || delivered_ >= maxKeys_ || std::chrono::steady_clock::now() - start_ > INPUT_TIME)
            throw InputEnded{};
        polls_ = 0;
        ++delivered_;
        return data_[next_++];
    }

    long keysDelivered() const { return delivered_; }
    bool patient() const { return (size_ > 0 && (data_[0] & PACE_BITS) == 0); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t next_ = 0;
    long polls_ = 0;
    bool patient_ = false;  // and still patient
    long maxKeys_ = SHORT_KEYS;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    long delivered_ = 0;
};

}  // namespace kesh
