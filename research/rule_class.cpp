#include "research/rule_class.h"

namespace kesh::research {

int ruleClass(const Behaviour& b) {
    if (b.period.kind == Settling::Uniform) return 1;
    if (b.period.kind == Settling::Periodic) return 2;
    // Not settled within the run: ordered structures that drift or take long to meet keep the
    // damage of a few changed cells near where it began; chaos and complexity spread it.
    if (b.damage.few < CLASS_SPREAD) return 2;
    // Spreading damage in a diagram that still compresses well (an ordered background) or
    // whose input entropy swings: structures travelling and colliding.
    if (b.compress < CLASS_COMPRESS || b.inputEntropy.smoothedDeviation > CLASS_ENTROPY_SPREAD) return 4;
    return 3;
}

}  // namespace kesh::research
