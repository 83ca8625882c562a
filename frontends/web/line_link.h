#pragma once
// How a link names the ring's line in few characters: by the generator's state that drew it
// (random:D:S) while the cells still are that line, else by the cells themselves, as the
// shorter of their repeating pattern and their packed bits. Plain C++, tested natively.
#include <cstdint>
#include <optional>
#include <string>

#include "evolve/bit_ring.h"
#include "evolve/packed_step.h"
#include "files/line_format.h"

namespace kesh {

// A random line as the program draws it: one draw a cell from the generator's state `seed`.
struct LineDraw {
    int density = 500;
    uint32_t seed = 1;
};

// The generator's state `draws` draws before `state`.
uint32_t stateBefore(uint32_t state, int draws);

// The line the generator drew last, when the cells are it: drawn with `density` by the
// ring's worth of draws that ended at `state`.
std::optional<LineDraw> lastDrawnLine(const RingCells& cells, uint32_t state, int density);

// "random:D:S" when the draw gives the cells, else the cells' shortest text.
std::string linkLineText(const RingCells& cells, const std::optional<LineDraw>& draw);

// A link names an evolved ring by the draw of the line it began as and the steps since.
constexpr int LINK_MAX_STEPS = 1 << 20;

// The cells after `steps` steps of the rule from `cells`, on the one ring with cells written
// in place (dn 1, co 1): what a link's steps make of its line.
RingCells stepsOfLine(const RingCells& cells, const RuleEntries& rule, int steps);

// How many steps of the rule (dn 1, co 1) took a drawn line to the cells. Asked at every
// wait for keys, it answers at once for cells it has seen, and looks forward from its last
// answer: an evolution display goes on from where the last one stopped. A few cells changed
// since the last look are an edit, and the same cells under an edited rule are no evolution
// either: then it looks a little way on only. Past that it searches up to FAR_STEPS from the
// line.
class StepsSinceDraw {
public:
    static constexpr int NEAR_STEPS = 256, FAR_STEPS = 1 << 15;
    std::optional<int> operator()(const RingCells& cells, const LineDraw& draw, const RuleEntries& rule);

private:
    std::optional<int> search(const BitRing& target, int until);
    void restart();
    LineDraw draw_;
    RuleEntries rule_{};
    PackedRule packed_;
    BitRing ring_, next_;  // the line after steps_ steps
    int steps_ = -1;       // -1: nothing looked at yet
    RingCells looked_{};   // the cells of the last look, and its answer
    std::optional<int> answer_;
};

}  // namespace kesh
