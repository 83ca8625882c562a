#include "research/particles.h"

#include <algorithm>
#include <bit>
#include <map>
#include <numeric>
#include <string>

namespace kesh::research {

namespace {

// A run of cells off the background in one generation.
struct Segment {
    int start = 0;   // first cell
    int length = 0;  // cells, around the ring
    uint64_t shape = 0;  // a hash of the length and the cells' states
};

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xBF58476D1CE4E5B9ull;
}

uint64_t shapeOf(const BitRing& row, int start, int length) {
    uint64_t h = mix(0, static_cast<uint64_t>(length));
    for (int j = 0; j < length; j += 64) {
        const int count = std::min(64, length - j);
        const uint64_t bits = row.wordAt(int64_t{start} + j);
        h = mix(h, count == 64 ? bits : bits & ((uint64_t{1} << count) - 1));
    }
    return h;
}

bool cellAt(const BitRing& bits, int i) {
    const int n = bits.length();
    return bits.cell(((i % n) + n) % n);
}

// The runs of set cells of `bits`, in order of their first cell; a run may wrap round.
std::vector<Segment> runsOf(const BitRing& bits, const BitRing& row) {
    const int n = bits.length();
    std::vector<int> starts, ends;  // first and last cells of runs
    for (int k = 0; k < bits.wordCount(); ++k) {
        const uint64_t w = bits.word(k);
        if (w == 0) continue;
        const int cells = std::min(64, n - 64 * k);
        const uint64_t before = (w << 1) | static_cast<uint64_t>(cellAt(bits, 64 * k - 1));
        uint64_t after = w >> 1;
        if (cells == 64) after |= static_cast<uint64_t>(cellAt(bits, 64 * k + 64)) << 63;
        else after |= static_cast<uint64_t>(cellAt(bits, n)) << (cells - 1);
        for (uint64_t s = w & ~before; s != 0; s &= s - 1) starts.push_back(64 * k + std::countr_zero(s));
        for (uint64_t e = w & ~after; e != 0; e &= e - 1) ends.push_back(64 * k + std::countr_zero(e));
    }
    std::vector<Segment> runs;
    if (starts.empty()) {
        if (bits.ones() == n) runs.push_back({0, n, shapeOf(row, 0, n)});
        return runs;
    }
    // A run that wraps round ends before the first start: its end is the first of the ends.
    const bool wraps = ends.front() < starts.front();
    for (size_t i = 0; i < starts.size(); ++i) {
        const int end = wraps ? ends[(i + 1) % ends.size()] : ends[i];
        const int length = (end - starts[i] + n) % n + 1;
        runs.push_back({starts[i], length, shapeOf(row, starts[i], length)});
    }
    return runs;
}

struct UnionFind {
    explicit UnionFind(size_t size) : parent(size) { std::iota(parent.begin(), parent.end(), size_t{0}); }
    size_t find(size_t a) {
        while (parent[a] != a) a = parent[a] = parent[parent[a]];
        return a;
    }
    void unite(size_t a, size_t b) { parent[find(a)] = find(b); }
    std::vector<size_t> parent;
};

struct Track {
    int firstRow = 0;
    std::vector<int> segments;  // one a generation from firstRow on
    int kind = -1;              // the particle kind, -1 for a track that is no particle
    bool entered = false;       // it began by a merge or split, not in the first generation or alone
    bool left = false;          // it ended in one
};

// The displacement from a to b around a ring of n cells, in (-n/2, n/2].
int ringDelta(int a, int b, int n) {
    int d = ((b - a) % n + n) % n;
    if (2 * d > n) d -= n;
    return d;
}

struct Period {
    int period = 0, shift = 0;
};

// The least period of the track: generation i + p has the shape of generation i moved the
// same s cells, for at least four in five of the pairs.
Period trackPeriod(const Track& track, const std::vector<Segment>& segments, int n) {
    const int lifetime = static_cast<int>(track.segments.size());
    if (lifetime < PARTICLE_MIN_LIFETIME) return {};
    for (int p = 1; p <= std::min(PARTICLE_MAX_PERIOD, lifetime / 2); ++p) {
        const int pairs = lifetime - p;
        const int allowed = pairs / 5;
        int misses = 0, matches = 0, shift = 0;
        bool shiftSet = false;
        // A period shows from its first pairs on: most trials end within a few.
        for (int i = 0; i + p < lifetime && misses <= allowed && !(i >= 8 && 2 * matches < i); ++i) {
            const Segment& a = segments[track.segments[i]];
            const Segment& b = segments[track.segments[i + p]];
            const int s = ringDelta(a.start, b.start, n);
            if (a.shape != b.shape || (shiftSet && s != shift)) {
                ++misses;
                continue;
            }
            if (!shiftSet) shift = s, shiftSet = true;
            ++matches;
        }
        if (misses <= allowed && matches >= pairs - allowed) return {p, shift};
    }
    return {};
}

}  // namespace

std::string speedText(const ParticleKind& kind) {
    return std::to_string(kind.shift) + "/" + std::to_string(kind.period);
}

Particles trackParticles(const Diagram& rows, const Diagram& defects, int reach, TrackMap* map) {
    reach = std::max(reach, 1);
    Particles result;
    if (rows.empty()) return result;
    const int n = rows.front().length();
    const int generations = static_cast<int>(rows.size());

    std::vector<Segment> segments;
    std::vector<int> rowBegin{0};
    for (int t = 0; t < generations; ++t) {
        std::vector<Segment> runs = runsOf(defects[t], rows[t]);
        segments.insert(segments.end(), runs.begin(), runs.end());
        rowBegin.push_back(static_cast<int>(segments.size()));
    }
    std::vector<int> rowOf(segments.size());
    for (int t = 0; t < generations; ++t)
        for (int i = rowBegin[t]; i < rowBegin[t + 1]; ++i) rowOf[i] = t;

    // Links from each run to the runs of the next generation it may have made: within reach
    // cells, around the ring. Both rows are in order of their first cells, which therefore
    // also orders their last cells but for a run that wraps.
    std::vector<std::pair<int, int>> links;
    for (int t = 0; t + 1 < generations; ++t) {
        const int b0 = rowBegin[t + 1], b1 = rowBegin[t + 2];
        if (b0 == b1) continue;
        int j = b0;  // the first run of the next row that ends after the current run's reach began
        for (int a = rowBegin[t]; a < rowBegin[t + 1]; ++a) {
            const int lo = segments[a].start - reach, hi = segments[a].start + segments[a].length + reach;
            const size_t before = links.size();
            auto end = [&](int b) { return segments[b].start + segments[b].length; };
            while (j < b1 && end(j) <= lo) ++j;
            for (int b = j; b < b1 && segments[b].start < hi; ++b) links.push_back({a, b});
            // Around the ring: runs at the end of the next row that reach past its last cell
            // (a wrapped run) or lie within reach before cell 0, and runs at its start within
            // reach after the last cell.
            for (int b = b1 - 1; b >= b0 && end(b) - n > lo; --b) links.push_back({a, b});
            for (int b = b0; b < b1 && segments[b].start + n < hi; ++b) links.push_back({a, b});
            if (links.size() - before > 1) {
                std::sort(links.begin() + static_cast<std::ptrdiff_t>(before), links.end());
                links.erase(std::unique(links.begin() + static_cast<std::ptrdiff_t>(before), links.end()), links.end());
            }
        }
    }
    std::vector<int> successors(segments.size(), 0), predecessors(segments.size(), 0), onlyNext(segments.size(), -1);
    for (const auto& [a, b] : links) {
        ++successors[a];
        ++predecessors[b];
        onlyNext[a] = b;
    }

    // Tracks: chains of runs each with one successor that has one predecessor.
    auto chained = [&](int a) { return successors[a] == 1 && predecessors[onlyNext[a]] == 1; };
    std::vector<int> trackOf(segments.size(), -1);
    std::vector<Track> tracks;
    for (int s = 0; s < static_cast<int>(segments.size()); ++s) {
        if (trackOf[s] >= 0) continue;
        Track track;
        track.firstRow = rowOf[s];
        track.entered = predecessors[s] > 0;
        for (int at = s;; at = onlyNext[at]) {
            trackOf[at] = static_cast<int>(tracks.size());
            track.segments.push_back(at);
            if (!chained(at)) {
                track.left = successors[at] > 0;
                break;
            }
        }
        tracks.push_back(std::move(track));
    }

    // Particles and their kinds.
    std::map<std::pair<int, int>, int> kindOf;
    std::vector<ParticleKind> kinds;
    std::vector<double> lifetimes;
    for (Track& track : tracks) {
        const Period period = trackPeriod(track, segments, n);
        if (period.period == 0) continue;
        auto [it, added] = kindOf.try_emplace({period.period, period.shift}, static_cast<int>(kinds.size()));
        if (added) {
            kinds.push_back({period.period, period.shift});
            lifetimes.push_back(0);
        }
        track.kind = it->second;
        ParticleKind& kind = kinds[track.kind];
        const int lastRow = track.firstRow + static_cast<int>(track.segments.size()) - 1;
        ++kind.count;
        kind.atStart += track.firstRow == 0;
        kind.atEnd += lastRow == generations - 1;
        result.atEnd += lastRow == generations - 1;
        lifetimes[track.kind] += static_cast<double>(track.segments.size());
    }
    for (size_t k = 0; k < kinds.size(); ++k) kinds[k].lifetime = lifetimes[k] / kinds[k].count;

    // Events: where tracks end and begin by merging or splitting. Each track has a start and
    // an end port; a link that is not a chain joins an end to a start, and a short track joins
    // its own two ports, being part of the event. Tracks that last (particles, and lasting
    // irregular ones such as packets of particles) enter and leave events.
    auto lasting = [&](const Track& t) { return static_cast<int>(t.segments.size()) >= PARTICLE_MIN_LIFETIME; };
    UnionFind ports(2 * tracks.size());
    for (size_t i = 0; i < tracks.size(); ++i)
        if (!lasting(tracks[i])) ports.unite(2 * i, 2 * i + 1);
    for (const auto& [a, b] : links)
        if (!chained(a)) ports.unite(2 * static_cast<size_t>(trackOf[a]) + 1, 2 * static_cast<size_t>(trackOf[b]));
    std::map<size_t, std::pair<std::vector<int>, std::vector<int>>> events;  // kinds in, kinds out
    for (size_t i = 0; i < tracks.size(); ++i) {
        if (!lasting(tracks[i])) continue;
        if (tracks[i].left) events[ports.find(2 * i + 1)].first.push_back(tracks[i].kind);
        if (tracks[i].entered) events[ports.find(2 * i)].second.push_back(tracks[i].kind);
    }
    for (auto& [port, event] : events) {
        auto& [in, out] = event;
        if (in.size() < 2) continue;
        ++result.collisions;
        std::sort(in.begin(), in.end());
        std::sort(out.begin(), out.end());
        // Particles that pass through each other unchanged are no product.
        const bool elastic = out == in && std::find(in.begin(), in.end(), -1) == in.end();
        if (!out.empty() && !elastic) ++result.productive;
    }

    // The most numerous kinds first, and the map's kinds numbered in that order.
    std::vector<int> order(kinds.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return kinds[a].count > kinds[b].count; });
    std::vector<int> rank(kinds.size());
    for (size_t i = 0; i < order.size(); ++i) {
        rank[order[i]] = static_cast<int>(i);
        result.kinds.push_back(kinds[order[i]]);
    }
    if (map != nullptr) {
        map->assign(static_cast<size_t>(generations), {});
        for (int s = 0; s < static_cast<int>(segments.size()); ++s) {
            const int kind = tracks[trackOf[s]].kind;
            (*map)[rowOf[s]].push_back({segments[s].start, segments[s].length, kind < 0 ? -1 : rank[kind]});
        }
    }
    return result;
}

}  // namespace kesh::research
