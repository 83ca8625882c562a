#pragma once
// Rules, rings and a graphics-mode session for the workbench's tests.
#include <string>

#include "state/random.h"
#include "tests/support/harness.h"

namespace kesh::test {

// ruleText with entry k '1' where entry(k) holds, '0' elsewhere.
template <class Entry>
void setRule(ProgramState& s, Entry entry) {
    for (int k = 0; k < RULE_SIZE; ++k) s.ruleText[k] = entry(k) ? '1' : '0';
}

template <class Cell>
void setRing(ProgramState& s, Cell cell) {
    for (int i = 0; i < RING_SIZE; ++i) s.cells[i] = static_cast<uint8_t>(cell(i));
}

// A ring of density about density/1000 from a fixed generator, cell 0 first.
inline void randomRing(ProgramState& s, int density, uint32_t seed = 3) {
    Random random(seed);
    setRing(s, [&](int) { return random.rand() % 1000 < density ? 1 : 0; });
}

// A fresh session in the workbench's graphics mode, the all-'0' rule in ruleText, with a
// typed key script.
struct GraphicsHarness : Harness {
    explicit GraphicsHarness(const std::string& script = "") : Harness(script) {
        screen.setVideoMode(4);
        setRule(state(), [](int) { return false; });
    }
    int pixelsOfColour(int colour, int top = 0, int left = 0, int bottom = 199, int right = 319) const {
        int n = 0;
        for (int r = top; r <= bottom; ++r)
            for (int c = left; c <= right; ++c) n += screen.pixel(r, c) == colour;
        return n;
    }
    int litPixels(int top = 0, int left = 0, int bottom = 199, int right = 319) const {
        return (bottom - top + 1) * (right - left + 1) - pixelsOfColour(0, top, left, bottom, right);
    }
};

}  // namespace kesh::test
