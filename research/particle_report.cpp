/*
 * Evolves a rule into a diagram, analyses the diagram and lays the results out for writers.
 * particleReport finds the background first, because its period sets which generations are
 * analysed, and only then tracks particles among the defects. The track map it fills is what
 * filteredDiagram later paints into cells.
 */
#include "research/particle_report.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>

#include "evolve/packed_step.h"

namespace kesh::research {

void checkParticleWindow(int ring, int window) {
    // Widened before multiplying, so the product cannot overflow an int. Exactly 2^28 cells still
    // pass.
    if (static_cast<int64_t>(ring) * window > PARTICLE_MAX_CELLS)
        throw std::invalid_argument("a window of " + std::to_string(window) + " generations of " + std::to_string(ring) +
                                    " cells is more than the 2^28 cells the analysis keeps");
}

ParticleReport particleReport(const Diagram& rows, int reach, TrackMap* map, BackgroundTest tracked) {
    ParticleReport report;
    if (!rows.empty()) report.length = rows.front().length();
    Diagram defects;
    report.background = findBackground(rows, reach, &defects);
    const int period = report.background.period;
    const int generations = static_cast<int>(rows.size());
    // Trimmed only when more than four periods long, so over half the rows remain: 400 generations
    // with period 10 leave rows 10 to 389, while 40 generations are all kept.
    if (generations > 4 * period) {
        report.first = period;
        report.analysed = generations - 2 * period;
    } else {
        report.analysed = generations;
    }
    if (!report.background.found) {
        // One run of kind -1 over the whole ring in each generation, which filteredDiagram paints
        // as off the background.
        if (map != nullptr) map->assign(static_cast<size_t>(report.analysed), {{0, rows.front().length(), -1}});
        return report;
    }
    const auto inner = std::span(rows).subspan(report.first, report.analysed);
    const auto innerDefects = std::span(defects).subspan(report.first, report.analysed);
    report.defects = static_cast<double>(innerDefects.back().ones()) / rows.back().length();
    // The test sees the background and defects already filled in, but no particles yet.
    if (tracked != nullptr && !tracked(report)) return report;
    report.particles = trackParticles(inner, innerDefects, reach, 2 * period, map);
    return report;
}

std::vector<ParticleField> particleFields(const ParticleReport& report) {
    const Background& bg = report.background;
    const Particles& p = report.particles;
    using Value = decltype(ParticleField::value);
    // Gives an empty value without a background, so that a missing result is not read as a count
    // of 0. Coverage is reported either way.
    auto whole = [&](long long v) { return bg.found ? Value(v) : Value(); };
    return {{"bg_period", whole(bg.period)},
            {"bg_shift", whole(bg.shift)},
            {"bg_width", whole(bg.width)},
            {"bg_coverage", bg.coverage},
            {"defects", bg.found ? Value(report.defects) : Value()},
            {"particle_kinds", whole(static_cast<long long>(p.kinds.size()))},
            {"collisions", whole(p.collisions)},
            {"productive", whole(p.productive)},
            {"particles_end", whole(p.atEnd)}};
}

std::vector<ParticleField> kindFields(const ParticleKind& kind) {
    return {{"speed", speedText(kind)},
            {"velocity", static_cast<double>(kind.shift) / kind.period},
            {"period", static_cast<long long>(kind.period)},
            {"shift", static_cast<long long>(kind.shift)},
            {"count", static_cast<long long>(kind.count)},
            {"at_start", static_cast<long long>(kind.atStart)},
            {"at_end", static_cast<long long>(kind.atEnd)},
            {"lifetime", kind.lifetime}};
}

Diagram evolveDiagram(const RuleEntries& ruleTable, const BitRing& line, int generations, int kept) {
    const PackedRule rule = packedRuleOf(ruleTable);
    // Generation 0 counts as a row, hence the + 1. generations must not be negative, or the bounds
    // of clamp would cross.
    kept = std::clamp(kept, 1, generations + 1);
    Diagram rows;
    rows.reserve(static_cast<size_t>(kept));
    BitRing ring = line, next(line.length());
    for (int g = 0; g <= generations; ++g) {
        if (g > 0) {
            stepRing(rule, ring, next);
            std::swap(ring, next);
        }
        // With 1000 generations and 400 kept, the rows are 601 to 1000.
        if (g > generations - kept) rows.push_back(ring);
    }
    return rows;
}

std::vector<uint8_t> filteredDiagram(const TrackMap& map, int length, int from, int to) {
    const int width = to - from;
    std::vector<uint8_t> cells(static_cast<size_t>(width) * map.size(), ON_BACKGROUND);
    for (size_t t = 0; t < map.size(); ++t) {
        uint8_t* row = cells.data() + t * static_cast<size_t>(width);
        for (const TrackedRun& run : map[t]) {
            // Kinds from 253 on share the value 255, the largest a byte holds.
            const auto value = static_cast<uint8_t>(run.kind < 0 ? OFF_BACKGROUND : FIRST_KIND + std::min(run.kind, 253));
            for (int j = 0; j < run.length; ++j) {
                // A run may wrap around the ring: start 98 and length 4 on 100 cells cover 98, 99,
                // 0 and 1. Cells outside the window are dropped.
                const int x = (run.start + j) % length - from;
                if (x >= 0 && x < width) row[x] = value;
            }
        }
    }
    return cells;
}

}  // namespace kesh::research
