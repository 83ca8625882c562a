// libFuzzer over the background and particle analysis: any rule on any short line, evolved a
// few hundred generations, must give a report within its ranges. The first 64 bytes are the
// rule's 512 entries (one a bit), the next two the ring's length, the next the generations,
// the rest the line's cells (one a bit, repeated).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "research/particle_report.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kesh;
    if (size < 67) return 0;
    RuleEntries rule{};
    for (int i = 0; i < RULE_SIZE; ++i) rule[i] = (data[i / 8] >> (i % 8)) & 1;
    const int length = MIN_RING + (data[64] | data[65] << 8) % 2048;
    const int generations = 1 + data[66] % 200;
    std::vector<uint8_t> cells(static_cast<size_t>(length));
    const size_t bits = (size - 67) * 8;
    for (int i = 0; i < length; ++i) {
        const size_t b = bits == 0 ? 0 : static_cast<size_t>(i) % bits;
        cells[i] = bits == 0 ? 0 : (data[67 + b / 8] >> (b % 8)) & 1;
    }
    const BitRing line(cells.data(), length);
    const research::Diagram rows = research::evolveDiagram(rule, line, generations, 1 + generations / 2);
    research::TrackMap map;
    const research::ParticleReport r = research::particleReport(rows, research::ruleReach(rule), &map);
    const research::Background& bg = r.background;
    if (!(bg.coverage >= 0 && bg.coverage <= 1) || !(r.defects >= 0 && r.defects <= 1)) __builtin_trap();
    if (bg.found && (bg.width < 1 || bg.width > research::BACKGROUND_MAX_WIDTH || bg.period < 1 ||
                     bg.period > research::BACKGROUND_MAX_PERIOD))
        __builtin_trap();
    if (map.size() != static_cast<size_t>(r.analysed) || r.first + r.analysed > static_cast<int>(rows.size())) __builtin_trap();
    for (const research::ParticleKind& k : r.particles.kinds)
        if (k.period < 1 || k.count < 1 || k.atEnd > k.count || k.atStart > k.count) __builtin_trap();
    if (r.particles.productive > r.particles.collisions) __builtin_trap();
    (void)research::filteredDiagram(map, length, 0, length);
    return 0;
}
