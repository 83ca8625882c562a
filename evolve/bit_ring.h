#pragma once
// A ring of any length from MIN_RING to MAX_RING cells, 64 cells a word: what the packed step
// (packed_step.h) evolves, the workbench's 16384 cells or another length. Pure: no screen, no
// keyboard, no state between calls.
#include <cstdint>
#include <vector>

namespace kesh {

constexpr int MIN_RING = 9;          // a neighbourhood's width: every cell sees nine others
constexpr int MAX_RING = 1 << 22;    // 512 KB a ring packed

class BitRing {
public:
    BitRing() = default;
    explicit BitRing(int length);                      // every cell 0
    BitRing(const uint8_t* cells, int length);          // a cell is 1 when it holds exactly 1
    void toCells(uint8_t* cells) const;

    int length() const { return length_; }
    int wordCount() const { return static_cast<int>(words_.size()); }
    // Cell i is bit i % 64 of word i / 64; the bits past the last cell are 0.
    uint64_t word(int k) const { return words_[k]; }
    const uint64_t* data() const { return words_.data(); }
    uint64_t* data() { return words_.data(); }  // keep the bits past the last cell 0
    void setWord(int k, uint64_t bits);  // the bits past the last cell are dropped
    bool cell(int i) const { return (words_[i >> 6] >> (i & 63)) & 1; }
    void flip(int i) { words_[i >> 6] ^= uint64_t{1} << (i & 63); }

    // Cells first ... first + 63 around the ring (first any integer): cell first + j in bit j.
    uint64_t wordAt(int64_t first) const {
        if (first >= 0 && first + 64 <= length_) return bitsFrom(static_cast<int>(first), 64);
        return wrappedWordAt(first);
    }
    int ones() const;
    bool operator==(const BitRing& other) const = default;

private:
    // Cells first ... first + count - 1, first + count <= length.
    uint64_t bitsFrom(int first, int count) const {
        const int k = first >> 6, shift = first & 63;
        uint64_t bits = words_[k] >> shift;
        if (shift != 0 && k + 1 < wordCount()) bits |= words_[k + 1] << (64 - shift);
        return count >= 64 ? bits : bits & ((uint64_t{1} << count) - 1);
    }
    uint64_t wrappedWordAt(int64_t first) const;
    int length_ = 0;
    std::vector<uint64_t> words_;
};

}  // namespace kesh
