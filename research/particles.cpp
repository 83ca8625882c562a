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
    uint64_t shape = 0;  // a hash of the length and the cells' states, once trackPeriod needs it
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

// Appends the runs of set cells of `bits` to `runs`, in order of their first cell; a run may
// wrap round. `starts` and `ends` are scratch. Their shapes are left for trackPeriod: only
// the runs of lasting tracks need them.
void runsOf(const BitRing& bits, std::vector<Segment>& runs, std::vector<int>& starts, std::vector<int>& ends) {
    const int n = bits.length(), words = bits.wordCount();
    const int lastCells = n - 64 * (words - 1);  // cells of the last word
    auto word = [&](int k) { return bits.word(k); };
    starts.clear();  // first and last cells of runs
    ends.clear();
    for (int k = 0; k < words; ++k) {
        const uint64_t w = word(k);
        if (w == 0) continue;
        const int cells = k + 1 == words ? lastCells : 64;
        // The cell before the word's first, and the one after its last, around the ring.
        const uint64_t previous = k > 0 ? word(k - 1) >> 63 : (word(words - 1) >> (lastCells - 1)) & 1;
        const uint64_t next = k + 1 < words ? word(k + 1) & 1 : word(0) & 1;
        const uint64_t before = (w << 1) | previous;
        const uint64_t after = (w >> 1) | (next << (cells - 1));
        for (uint64_t s = w & ~before; s != 0; s &= s - 1) starts.push_back(64 * k + std::countr_zero(s));
        for (uint64_t e = w & ~after; e != 0; e &= e - 1) ends.push_back(64 * k + std::countr_zero(e));
    }
    if (starts.empty()) {
        if (bits.ones() == n) runs.push_back({0, n});
        return;
    }
    // A run that wraps round ends before the first start: its end is the first of the ends.
    const bool wraps = ends.front() < starts.front();
    for (size_t i = 0; i < starts.size(); ++i) {
        const int end = wraps ? ends[i + 1 < ends.size() ? i + 1 : 0] : ends[i];
        const int length = end >= starts[i] ? end - starts[i] + 1 : end - starts[i] + n + 1;
        runs.push_back({starts[i], length});
    }
}

struct UnionFind {
    UnionFind(std::vector<size_t>& storage, size_t size) : parent(storage) {
        parent.resize(size);
        std::iota(parent.begin(), parent.end(), size_t{0});
    }
    size_t find(size_t a) {
        while (parent[a] != a) a = parent[a] = parent[parent[a]];
        return a;
    }
    void unite(size_t a, size_t b) { parent[find(a)] = find(b); }
    std::vector<size_t>& parent;
};

struct Track {
    int firstRow = 0;
    int begin = 0, length = 0;  // its runs, one a generation from firstRow on, in the tracks' one array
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

// A period's share of a track's pairs of generations: see trackPeriod.
constexpr double PERIOD_MATCHES = 0.6;

// Shifts seen, each with how often; few differ, so a short list searched in turn.
using ShiftCounts = std::vector<std::pair<int, int>>;

// An end of a lasting track at an event: the event's port, whether the track leaves the
// event (else it entered it), and its kind.
struct EventEnd {
    size_t port;
    bool leaves;
    int kind;
    auto operator<=>(const EventEnd&) const = default;
};

// The arrays of one analysis, kept by each thread for the next: a diagram's runs number
// hundreds of thousands, and arrays made afresh for every rule cost more in page faults
// than the analysis. Runs are numbered generation after generation, each generation's in
// order of their first cells.
struct Workspace {
    std::vector<Segment> segments;
    std::vector<int> rowBegin;  // each generation's first run, and one past the last
    std::vector<int> rowOf;     // each run's generation
    std::vector<std::pair<int, int>> links;  // a run and one of the next generation it became
    // By run: its links out and in, the run of its last link out, and of a link in.
    std::vector<int> successors, predecessors, onlyNext, onlyPrev;
    std::vector<int> trackOf;    // by run
    std::vector<Track> tracks;   // in order of their first runs
    std::vector<int> trackRuns;  // every track's runs, track after track
    std::vector<int> starts, ends, unlinked, cursor;
    std::vector<char> reached;
    std::vector<size_t> parent;
    std::vector<EventEnd> eventEnds;
    ShiftCounts shifts;

    bool chained(int a) const { return successors[a] == 1 && predecessors[onlyNext[a]] == 1; }
};

// The least period of the track: generation i + p has the shape of generation i moved the
// same s cells for at least PERIOD_MATCHES of the pairs. A particle passing other defects
// (a wall, another particle) is joined to them for a few generations: those pairs differ.
// The shapes of the track's runs are hashed here, the only place that reads them.
Period trackPeriod(const Track& track, Workspace& w, std::span<const BitRing> rows, int n) {
    const int lifetime = track.length;
    const int* at = w.trackRuns.data() + track.begin;
    if (lifetime < PARTICLE_MIN_LIFETIME) return {};
    for (int i = 0; i < lifetime; ++i) {
        Segment& run = w.segments[at[i]];
        run.shape = shapeOf(rows[w.rowOf[at[i]]], run.start, run.length);
    }
    ShiftCounts& shifts = w.shifts;
    for (int p = 1; p <= std::min(PARTICLE_MAX_PERIOD, lifetime / 2); ++p) {
        const int pairs = lifetime - p;
        shifts.clear();
        int matched = 0;
        for (int i = 0; i + p < lifetime; ++i) {
            // A period shows from its first pairs on: most trials end within a few.
            if (i == 16 && 2 * matched < i) break;
            const Segment& a = w.segments[at[i]];
            const Segment& b = w.segments[at[i + p]];
            if (a.shape != b.shape) continue;
            ++matched;
            const int shift = ringDelta(a.start, b.start, n);
            auto seen = std::find_if(shifts.begin(), shifts.end(), [&](const auto& c) { return c.first == shift; });
            if (seen == shifts.end()) shifts.push_back({shift, 1});
            else ++seen->second;
        }
        if (matched < PERIOD_MATCHES * pairs) continue;
        // The most frequent shift, the least of equally frequent ones.
        std::pair<int, int> most = shifts.front();
        for (const auto& c : shifts)
            if (c.second > most.second || (c.second == most.second && c.first < most.first)) most = c;
        if (most.second >= PERIOD_MATCHES * pairs) return {p, most.first};
    }
    return {};
}

// Every generation's runs. A particle can match the background in some of its phases: the
// cells off it in the generation or in the `span` - 1 before are taken together, so that it
// never vanishes.
void findRuns(Workspace& w, std::span<const BitRing> defects, int span) {
    const int n = defects.front().length(), generations = static_cast<int>(defects.size());
    w.segments.clear();
    w.rowBegin.assign(1, 0);
    BitRing joined(n);
    for (int t = 0; t < generations; ++t) {
        for (int k = 0; k < joined.wordCount(); ++k) {
            uint64_t bits = 0;
            for (int j = std::max(0, t - span + 1); j <= t; ++j) bits |= defects[j].word(k);
            joined.data()[k] = bits;
        }
        runsOf(joined, w.segments, w.starts, w.ends);
        w.rowBegin.push_back(static_cast<int>(w.segments.size()));
    }
    w.rowOf.resize(w.segments.size());
    for (int t = 0; t < generations; ++t)
        for (int i = w.rowBegin[t]; i < w.rowBegin[t + 1]; ++i) w.rowOf[i] = t;
}

// Links from each run to the runs of the next generation it became: those it overlaps,
// around the ring; a run that overlaps none has moved faster than its width, and is linked
// to the runs within the rule's reach that no run overlaps. (Linking every run within reach
// would join neighbouring walls that stand still.) Both rows are in order of their first
// cells, which therefore also orders their last cells but for a run that wraps.
void linkRuns(Workspace& w, int n, int reach) {
    const std::vector<Segment>& segments = w.segments;
    const size_t runs = segments.size();
    w.links.clear();
    w.successors.assign(runs, 0);
    w.predecessors.assign(runs, 0);
    w.onlyNext.assign(runs, -1);
    w.onlyPrev.assign(runs, -1);
    const int generations = static_cast<int>(w.rowBegin.size()) - 1;
    for (int t = 0; t + 1 < generations; ++t) {
        const int b0 = w.rowBegin[t + 1], b1 = w.rowBegin[t + 2];
        if (b0 == b1) continue;
        auto end = [&](int b) { return segments[b].start + segments[b].length; };
        // `reached`: of the next row's runs, those a run overlaps. `from`: a run of the next
        // row at or before the first that ends after lo.
        auto linkWithin = [&](int a, int margin, bool freeOnly, int& from) {
            const int lo = segments[a].start - margin, hi = end(a) + margin;
            const size_t before = w.links.size();
            auto add = [&](int b) {
                if (!freeOnly || !w.reached[b - b0]) w.links.push_back({a, b});
            };
            while (from < b1 && end(from) <= lo) ++from;
            for (int b = from; b < b1 && segments[b].start < hi; ++b) add(b);
            // Around the ring: runs at the end of the next row that reach past its last cell
            // (a wrapped run) or lie within reach before cell 0, and runs at its start within
            // reach after the last cell. Only these can come out of order, or twice.
            const size_t inOrder = w.links.size();
            for (int b = b1 - 1; b >= b0 && end(b) - n > lo; --b) add(b);
            for (int b = b0; b < b1 && segments[b].start + n < hi; ++b) add(b);
            if (w.links.size() > inOrder) {
                std::sort(w.links.begin() + static_cast<std::ptrdiff_t>(before), w.links.end());
                w.links.erase(std::unique(w.links.begin() + static_cast<std::ptrdiff_t>(before), w.links.end()),
                              w.links.end());
            }
            for (size_t i = before; i < w.links.size(); ++i) {
                const auto [from_, to] = w.links[i];
                ++w.successors[from_];
                ++w.predecessors[to];
                w.onlyNext[from_] = to;
                w.onlyPrev[to] = from_;
                if (!freeOnly) w.reached[to - b0] = 1;
            }
            return w.links.size() > before;
        };
        w.reached.assign(static_cast<size_t>(b1 - b0), 0);
        w.unlinked.clear();  // of this row's runs, those that overlap none
        int from = b0;
        for (int a = w.rowBegin[t]; a < w.rowBegin[t + 1]; ++a)
            if (!linkWithin(a, 0, false, from)) w.unlinked.push_back(a);
        from = b0;
        for (int a : w.unlinked) linkWithin(a, reach, true, from);
    }
}

// Tracks: chains of runs each with one successor that has one predecessor. A run continues
// the track of its one predecessor when that has no other successor; else it begins one.
void followTracks(Workspace& w) {
    const int runs = static_cast<int>(w.segments.size());
    w.trackOf.resize(static_cast<size_t>(runs));
    w.tracks.clear();
    for (int s = 0; s < runs; ++s) {
        const int before = w.onlyPrev[s];
        if (w.predecessors[s] == 1 && w.successors[before] == 1) {
            w.trackOf[s] = w.trackOf[before];
            ++w.tracks[w.trackOf[s]].length;
        } else {
            w.trackOf[s] = static_cast<int>(w.tracks.size());
            Track& track = w.tracks.emplace_back();
            track.firstRow = w.rowOf[s];
            track.length = 1;
            track.entered = w.predecessors[s] > 0;
        }
    }
    // Each track's runs together, in their order, and whether it ended in an event.
    w.cursor.resize(w.tracks.size());
    int begin = 0;
    for (size_t i = 0; i < w.tracks.size(); ++i) {
        w.tracks[i].begin = w.cursor[i] = begin;
        begin += w.tracks[i].length;
    }
    w.trackRuns.resize(static_cast<size_t>(runs));
    for (int s = 0; s < runs; ++s) w.trackRuns[w.cursor[w.trackOf[s]]++] = s;
    for (Track& track : w.tracks) track.left = w.successors[w.trackRuns[track.begin + track.length - 1]] > 0;
}

// Events: where tracks end and begin by merging or splitting. Each track has a start and an
// end port; a link that is not a chain joins an end to a start, and a short track joins its
// own two ports, being part of the event. Tracks that last (particles, and lasting irregular
// ones such as packets of particles) enter and leave events.
void countCollisions(Workspace& w, Particles& result) {
    auto lasting = [&](const Track& t) { return t.length >= PARTICLE_MIN_LIFETIME; };
    const std::vector<Track>& tracks = w.tracks;
    UnionFind ports(w.parent, 2 * tracks.size());
    for (size_t i = 0; i < tracks.size(); ++i)
        if (!lasting(tracks[i])) ports.unite(2 * i, 2 * i + 1);
    for (const auto& [a, b] : w.links)
        if (!w.chained(a)) ports.unite(2 * static_cast<size_t>(w.trackOf[a]) + 1, 2 * static_cast<size_t>(w.trackOf[b]));
    std::vector<EventEnd>& ends = w.eventEnds;
    ends.clear();
    for (size_t i = 0; i < tracks.size(); ++i) {
        if (!lasting(tracks[i])) continue;
        if (tracks[i].left) ends.push_back({ports.find(2 * i + 1), false, tracks[i].kind});
        if (tracks[i].entered) ends.push_back({ports.find(2 * i), true, tracks[i].kind});
    }
    // By event, the kinds that enter it and then those that leave, each in order.
    std::sort(ends.begin(), ends.end());
    for (size_t e = 0; e < ends.size();) {
        size_t out = e;
        while (out < ends.size() && ends[out].port == ends[e].port && !ends[out].leaves) ++out;
        size_t end = out;
        while (end < ends.size() && ends[end].port == ends[e].port) ++end;
        const size_t in = out - e, left = end - out;
        if (in >= 2) {
            ++result.collisions;
            // Particles that pass through each other unchanged are no product.
            bool elastic = in == left;
            for (size_t j = 0; elastic && j < in; ++j)
                elastic = ends[e + j].kind == ends[out + j].kind && ends[e + j].kind != -1;
            if (left > 0 && !elastic) ++result.productive;
        }
        e = end;
    }
}

}  // namespace

std::string speedText(const ParticleKind& kind) {
    return std::to_string(kind.shift) + "/" + std::to_string(kind.period);
}

Particles trackParticles(std::span<const BitRing> rows, std::span<const BitRing> defects, int reach, int span,
                         TrackMap* map) {
    reach = std::max(reach, 1);
    Particles result;
    if (rows.empty()) return result;
    const int n = rows.front().length();
    const int generations = static_cast<int>(rows.size());

    thread_local Workspace w;
    findRuns(w, defects, span);
    linkRuns(w, n, reach);
    followTracks(w);

    // Particles and their kinds.
    std::map<std::pair<int, int>, int> kindOf;
    std::vector<ParticleKind> kinds;
    std::vector<double> lifetimes;
    for (Track& track : w.tracks) {
        const Period period = trackPeriod(track, w, rows, n);
        if (period.period == 0) continue;
        auto [it, added] = kindOf.try_emplace({period.period, period.shift}, static_cast<int>(kinds.size()));
        if (added) {
            kinds.push_back({period.period, period.shift});
            lifetimes.push_back(0);
        }
        track.kind = it->second;
        ParticleKind& kind = kinds[track.kind];
        const int lastRow = track.firstRow + track.length - 1;
        ++kind.count;
        kind.atStart += track.firstRow == 0;
        kind.atEnd += lastRow == generations - 1;
        result.atEnd += lastRow == generations - 1;
        lifetimes[track.kind] += track.length;
    }
    for (size_t k = 0; k < kinds.size(); ++k) kinds[k].lifetime = lifetimes[k] / kinds[k].count;
    countCollisions(w, result);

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
        for (int s = 0; s < static_cast<int>(w.segments.size()); ++s) {
            const int kind = w.tracks[w.trackOf[s]].kind;
            (*map)[w.rowOf[s]].push_back({w.segments[s].start, w.segments[s].length, kind < 0 ? -1 : rank[kind]});
        }
    }
    return result;
}

}  // namespace kesh::research
