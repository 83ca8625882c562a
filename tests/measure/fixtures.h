#pragma once
// Small rules and rings for the measurement tests.
#include "tests/support/harness.h"

namespace kesh::test {

// ruleText with entry k = entry(k).
template <class Entry>
void setRule(ProgramState& s, Entry entry) {
    for (int k = 0; k < RULE_SIZE; ++k) s.ruleText[k] = static_cast<char>('0' + entry(k));
}
inline int zeroRule(int) { return 0; }
inline int identityRule(int k) { return (k >> 4) & 1; }
inline int shiftRightRule(int k) { return (k >> 5) & 1; }  // copies x−1: the ring moves right

template <class Cell>
void setRing(ProgramState& s, Cell cell) {
    for (int i = 0; i < RING_SIZE; ++i) s.cells[i] = static_cast<uint8_t>(cell(i));
}

// A ring of density about density/1000 from a fixed generator.
inline void randomRing(ProgramState& s, int density, uint32_t seed = 3) {
    Random random(seed);
    setRing(s, [&](int) { return random.rand() % 1000 < density ? 1 : 0; });
}

// A fresh session in the workbench's graphics mode.
struct GraphicsHarness : Harness {
    explicit GraphicsHarness(const std::string& script = "") : Harness(script) {
        screen.setVideoMode(4);
        setRule(state(), zeroRule);
    }
    int pixelsOfColour(int colour, int top = 0, int left = 0, int bottom = 199, int right = 319) const {
        int n = 0;
        for (int r = top; r <= bottom; ++r)
            for (int c = left; c <= right; ++c) n += screen.pixel(r, c) == colour;
        return n;
    }
};

}  // namespace kesh::test
