#pragma once
// Rules and a graphics-mode session for the theory tests. Rules are functions of the nine-bit
// neighbourhood index (cell x-4 is bit 8, the centre bit 4, x+4 bit 0).
#include <functional>

#include "app/random.h"
#include "app/session.h"
#include "tests/support/harness.h"

namespace kesh::test {

// The state as start-up's defaults leave it, before any rule or line.
inline ProgramState fresh() {
    ProgramState s;
    setDefaults(s);
    return s;
}

inline void setRule(ProgramState& s, const std::function<bool(int)>& entry) {
    for (int k = 0; k < RULE_SIZE; ++k) s.ruleText[k] = entry(k) ? '1' : '0';
}
inline bool centreCopy(int k) { return (k >> 4) & 1; }
inline bool allZero(int) { return false; }
inline bool allOne(int) { return true; }

inline void setRandomRule(ProgramState& s, uint32_t seed) {
    Random random(seed);
    setRule(s, [&](int) { return random.rand() % 1000 < 500; });
}

inline void setRandomRing(ProgramState& s, int density, uint32_t seed = 3) {
    Random random(seed);
    for (uint8_t& cell : s.cells) cell = random.rand() % 1000 < density ? 1 : 0;
}

// A fresh session in the workbench's graphics mode, with a typed key script.
struct GraphicsHarness : Harness {
    explicit GraphicsHarness(const std::string& script = "") : Harness(script) { screen.setVideoMode(4); }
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
