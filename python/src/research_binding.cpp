/*
 * Binds the theory, measurement, particle and de Bruijn kernels to Python. The kernel-running
 * functions convert and check their arguments while holding the GIL, run on plain C++ values
 * without it, and build dicts or arrays once it is held again. Searches and measurements poll for
 * Ctrl-C on the way; a poll that reports a stop leaves the Python exception pending, so the kernel
 * has to unwind first and the binding raises it after the GIL is back. Measurements and particle
 * reports share one way of choosing the starting ring, and the random line is also offered by
 * itself.
 */
#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cstring>
#include <vector>

#include "debruijn/ancestors.h"
#include "debruijn/local_rule.h"
#include "debruijn/one_to_one.h"
#include "debruijn/onto.h"
#include "debruijn/ring_counts.h"
#include "debruijn/subdiagram.h"
#include "evolve/generation.h"
#include "files/line_format.h"
#include "line/random_cells.h"
#include "python/src/arguments.h"
#include "python/src/arrays.h"
#include "python/src/bindings.h"
#include "python/src/interrupt.h"
#include "python/src/rule.h"
#include "python/src/settings.h"
#include "research/evolution.h"
#include "research/evolution.h"
#include "research/particle_report.h"
#include "research/theory_facts.h"
#include "state/random.h"
#include "theory/mean_field.h"

namespace py = pybind11;

namespace kesh::python {

namespace {

// Stops a de Bruijn search at Ctrl-C: the search asks it often, it asks Python now and then.
class SignalProgress final : public debruijn::Progress {
public:
    // The two counts are ignored: each call is charged as 4096 units of work, so the poll reads
    // its clock on every 64th call (64 * 4096 = 2^18). Once stopped, the answer stays false and
    // the poll is not asked again, since an exception is already pending.
    bool proceed(uint64_t, uint64_t) override {
        if (!stopped_ && poll_.stopped(1 << 12)) stopped_ = true;
        return !stopped_;
    }
    // True means a Python exception is pending, so the binding must throw error_already_set and
    // not return a result.
    bool stopped() const { return stopped_; }

private:
    // The poll's clock starts when this object is constructed, so one is made for each call, just
    // before its search.
    InterruptPoll poll_;
    bool stopped_ = false;
};

// Raised out of a kernel's callback to end it at Ctrl-C.
struct Interrupted {};

// Copies the values into a new array that owns its memory, so the vector may die afterwards. The
// bytes are copied raw, which holds only for plain number types.
template <class T>
py::array_t<T> arrayOf(const std::vector<T>& values) {
    py::array_t<T> out(static_cast<py::ssize_t>(values.size()));
    // An empty vector may give a null data pointer, which memcpy must not be handed even for zero
    // bytes.
    if (!values.empty()) std::memcpy(out.mutable_data(), values.data(), values.size() * sizeof(T));
    return out;
}

// Gathers the analytic facts of a rule in one dict. All kernel results land in locals declared
// before the GIL is released, because Python objects may only be made after it is taken back.
py::dict theory(const Rule& rule) {
    const RuleText text = ruleTextOf(rule);
    py::dict d;
    research::Lambda l;
    BernsteinCoefficients meanField{}, twoStep{};
    research::MeanFieldPoints fixed;
    std::vector<research::LocalStructurePoint> blocks;
    research::PairPoint pair;
    {
        py::gil_scoped_release release;
        l = research::ruleLambda(text);
        meanField = research::plainMeanField(text);
        fixed = research::meanFieldFixedPoints(text);
        for (int n = 1; n <= MAX_BLOCK_LENGTH; ++n) blocks.push_back(research::localStructurePoint(text, n));
        twoStep = twoStepCoefficients(text);
        pair = research::pairAttractor(text);
    }
    d["lambda_"] = l.lambda;
    d["rule_entropy"] = l.entropyBits;
    // A polynomial of degree d has d + 1 coefficients, hence the + 1; the slice leaves out the
    // rest of the coefficient storage. The two-step coefficients below are cut the same way, with
    // the degree for 3 instead of 2.
    d["mf_c"] = arrayOf(std::vector<double>(meanField.begin(), meanField.begin() + meanFieldDegree(2) + 1));
    py::list points;
    for (const auto& p : fixed.points) points.append(py::make_tuple(p.x, p.slope, research::kindName(p.kind)));
    d["mf_fixed_points"] = points;
    d["mf_identity"] = fixed.identity;
    py::list lst;
    for (const research::LocalStructurePoint& point : blocks) {
        const BlockMarginals& m = point.marginals;
        py::object pairs = py::none();
        // Blocks of one cell hold no pairs, so their entry stays None; from length 2 on the four
        // pair values become a 2 x 2 array indexed by left and right cell.
        if (point.n >= 2) pairs = arrayOf(std::vector<double>(m.two.begin(), m.two.begin() + 4)).reshape({2, 2});
        lst.append(py::make_tuple(point.n, m.one[0], m.one[1], pairs, point.iterates, point.step, point.settled));
    }
    d["lst"] = lst;
    d["ts_c"] = arrayOf(std::vector<double>(twoStep.begin(), twoStep.begin() + meanFieldDegree(3) + 1));
    // These tuples carry no names, so whoever unpacks them depends on the order of the items.
    d["pair"] = py::make_tuple(pair.density, pair.pair11, pair.iterates, pair.step, pair.converged, pair.cycle);
    return d;
}

// The program's random line: its generator seeded with `seed`, one draw a cell.
std::vector<uint8_t> randomLine(int64_t density, uint64_t seed, int length) {
    // Checked here, before the cast to 32 bits below could silently turn a large seed into another
    // one.
    if (seed > MAX_SEED) throw std::invalid_argument("the seed of a line: " + seedRangeNote(seed));
    std::vector<uint8_t> cells(static_cast<size_t>(length));
    Random random(static_cast<uint32_t>(seed));
    randomCells(cells.data(), length, random, static_cast<int>(density));
    return cells;
}

// The ring of a measurement, as kesh measure takes it: all cells of the ring, a line text or
// file (--line; on a shorter ring its first cells), or random from the density and the seed.
std::vector<uint8_t> ringFor(const py::object& line, const research::SurveySettings& settings) {
    const int n = settings.ring;
    // The order of the cases matters: None and text are settled before lineFrom, which takes only
    // array-likes of cells.
    if (line.is_none()) return randomLine(settings.density, settings.seed, n);
    if (py::isinstance<py::str>(line)) {
        // The copy below takes the first n of RING_SIZE cells, so a larger n would read past their
        // end.
        if (n > RING_SIZE) throw std::invalid_argument("a line text gives 16384 cells: a longer ring takes a random line");
        const RingCells cells = loadLineArgument(line.cast<std::string>(), "line");
        return {cells.begin(), cells.begin() + n};
    }
    std::vector<uint8_t> cells = lineFrom(line);
    // Unlike a text, which is cut to the ring, an array must have exactly n cells; a shorter or
    // longer one is refused.
    if (cells.size() != static_cast<size_t>(n))
        throw std::invalid_argument("a measured line is the whole ring of " + std::to_string(n) + " cells, not " +
                                    std::to_string(cells.size()));
    return cells;
}

// Evolves a ring and returns a series for each measured generation together with summary values of
// the run. The unmeasured lead-in is stepped first, then the kernel calls back once per measured
// generation, and the callback appends to flat vectors that are reshaped at the end.
py::dict measure(const Rule& rule, const py::object& line, const py::handle& generations, const py::handle& window,
                 const py::handle& density, const py::handle& seed, const py::handle& dn, const py::handle& co,
                 const py::handle& ring) {
    research::SurveySettings settings = settingsFrom(generations, window, density, seed, dn, co);
    settings.ring = static_cast<int>(integerArgument(ring, "ring", MIN_RING, MAX_RING));
    // The ring length is set after settingsFrom and checked against the geometry here; the choice
    // of line and the byte-step branch below both rely on this check.
    research::checkRing({}, settings);
    const int n = settings.ring;
    std::vector<uint8_t> cells = ringFor(line, settings);
    const research::EvolutionSettings& e = settings.evolution;
    // The generations before the measured ones are stepped here, where Ctrl-C is looked for;
    // the kernel then evolves the measured ones, numbered from 1, handing each over.
    const int unmeasured = std::max(0, e.generations - e.window);
    // A copy, because `e` refers to the settings reported at the end. With 1000 generations and a
    // window of 100, 900 are stepped here and 100 measured, and the kernel's generation 1 is
    // recorded as 901. A window larger than the run leaves nothing to step and measures every
    // generation.
    research::EvolutionSettings measured = e;
    measured.generations = e.generations - unmeasured;
    std::vector<int> numbers;
    std::vector<double> densities, pairs, sums;
    research::EvolutionMeasures result;
    bool interrupted = false;
    {
        py::gil_scoped_release release;
        InterruptPoll poll;
        // Runs without the GIL, so it touches only C++ vectors.
        auto each = [&](const research::GenerationMeasures& g) {
            numbers.push_back(unmeasured + g.generation);
            const CensusFrequencies f = censusFrequencies(g.census, n);
            densities.push_back(f.single[1]);
            // Each generation adds its four pair values row by row (00, 01, 10, 11), the order the
            // reshape to (generations, 2, 2) expects.
            for (const auto& row : f.pair) pairs.insert(pairs.end(), row.begin(), row.end());
            for (uint32_t count : g.windowSums) sums.push_back(static_cast<double>(count) / n);
            // Throwing is how the callback ends the kernel early. Interrupted is a plain C++ type
            // since a Python exception object must not be built without the GIL. With 16384 cells
            // the clock is read every 16 generations.
            if (poll.stopped(n)) throw Interrupted{};
        };
        try {
            if (e.dn == 1 && e.co == 1) {
                // The packed step covers only the ring written in place (dn 1, co 1); it works on
                // bits, so the cells are packed once here and unpacked once after the run.
                BitRing cellRing(cells.data(), n), next;
                const PackedRule& step = rule.packed();
                for (int g = 0; g < unmeasured && !interrupted; ++g) {
                    stepRing(step, cellRing, next);
                    // stepRing writes into `next`; the swap makes that the current ring and keeps
                    // the old storage for the following step.
                    std::swap(cellRing, next);
                    interrupted = poll.stopped(n);
                }
                if (!interrupted) result = research::evolveAndMeasure(rule.entries(), cellRing, measured, each);
                // Unpacks into `cells`, which is what "line" returns. An Interrupted thrown by the
                // callback skips this, and the results are then dropped anyway.
                cellRing.toCells(cells.data());
            } else {
                // Another geometry or write-back: the byte step, on the workbench's ring (checkRing).
                std::vector<uint8_t> next(RING_SIZE);
                // This loop and the measurement after it pass RING_SIZE, not n, so they depend on
                // checkRing having refused other lengths for these geometries.
                for (int g = 0; g < unmeasured && !interrupted; ++g) {
                    generationStep(rule.entries(), cells.data(), next.data(), RING_SIZE, e.dn, e.co);
                    interrupted = poll.stopped(RING_SIZE);
                }
                if (!interrupted)
                    result = research::evolveAndMeasure(rule.entries(), cells.data(), RING_SIZE, measured, each);
            }
        } catch (const Interrupted&) {
            // Caught while the GIL is still released, so only the flag is set; both ways of
            // stopping then meet in the single throw after the block.
            interrupted = true;
        }
    }
    if (interrupted) throw py::error_already_set();
    py::dict d;
    d["generation"] = arrayOf(numbers);
    d["density"] = arrayOf(densities);
    py::array_t<double> pairArray = arrayOf(pairs);
    // The first dimension is the number of generations recorded, so the flat vector must hold
    // exactly four values for each.
    d["pairs"] = pairArray.reshape({static_cast<py::ssize_t>(numbers.size()), py::ssize_t{2}, py::ssize_t{2}});
    py::array_t<double> sumArray = arrayOf(sums);
    // Ten window sums are expected per generation; a different number from the kernel would make
    // this reshape fail.
    d["window_sums"] = sumArray.reshape({static_cast<py::ssize_t>(numbers.size()), py::ssize_t{10}});
    // The summary under the names of kesh measure's record.
    d["generations"] = e.generations;
    d["measured"] = result.measured;
    for (int c = 0; c < 2; ++c) {
        // The keys are built from the cell value: mean0 and mean1 here, deviation0 and deviation1
        // next, and p00 ... p11 for the pairs below.
        d[("mean" + std::to_string(c)).c_str()] = result.moments.mean(c);
        d[("deviation" + std::to_string(c)).c_str()] = result.moments.deviation(c);
    }
    d["last_density"] = measuredLambda(result.last);
    d["entropy"] = singleEntropyBits(result.last);
    d["pair_entropy"] = pairEntropyBits(result.last);
    for (int c = 0; c < 2; ++c) d[("f" + std::to_string(c)).c_str()] = result.last.single[c];
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) d[("p" + std::to_string(a) + std::to_string(b)).c_str()] = result.last.pair[a][b];
    d["ws"] = arrayOf(std::vector<double>(result.windowSums.begin(), result.windowSums.end()));
    d["line"] = arrayOf(cells);
    d["settings"] = settingsDict(settings);
    // The ring is named only when it differs from the usual length, so a settings dict without
    // "ring" stands for RING_SIZE.
    if (n != RING_SIZE) d["settings"]["ring"] = n;
    return d;
}

// Evolves a diagram, analyses it for particles and returns the report's fields, the kinds, and the
// analysed rows twice: filtered and as plain cells.
py::dict particles(const Rule& rule, const py::object& line, const py::handle& generations, const py::handle& window,
                   const py::handle& density, const py::handle& seed, const py::handle& ring) {
    const int g = static_cast<int>(integerArgument(generations, "generations", 1, research::MAX_GENERATIONS));
    const int w = static_cast<int>(integerArgument(window, "window", 2, research::PARTICLE_MAX_WINDOW));
    // The survey settings serve only to check density and seed and to choose the line. Their
    // window, dn and co are fixed at 1, because the particle window `w` has its own range and is
    // checked against the ring below.
    research::SurveySettings settings = settingsFrom(generations, py::int_(1), density, seed, py::int_(1), py::int_(1));
    settings.ring = static_cast<int>(integerArgument(ring, "ring", MIN_RING, MAX_RING));
    research::checkParticleWindow(settings.ring, w);
    const int n = settings.ring;
    const std::vector<uint8_t> cells = ringFor(line, settings);
    research::Diagram rows;
    research::ParticleReport report;
    research::TrackMap map;
    {
        py::gil_scoped_release release;
        const BitRing start(cells.data(), n);
        rows = research::evolveDiagram(rule.entries(), start, g, w);
        // The report also fills `map`, which the filtered diagram is made from further down, so
        // this call has to come first.
        report = research::particleReport(rows, research::ruleReach(rule.entries()), &map);
    }
    py::dict d;
    d["generations"] = g;
    d["measured"] = report.analysed;
    auto addFields = [](py::dict& to, const std::vector<research::ParticleField>& fields) {
        for (const research::ParticleField& field : fields) {
            // Exactly one alternative of the value matches; a field holding none of the three
            // types becomes None, so its key is still present.
            if (const auto* whole = std::get_if<long long>(&field.value)) to[field.name] = *whole;
            else if (const auto* number = std::get_if<double>(&field.value)) to[field.name] = *number;
            else if (const auto* text = std::get_if<std::string>(&field.value)) to[field.name] = *text;
            else to[field.name] = py::none();
        }
    };
    addFields(d, research::particleFields(report));
    py::list kinds;
    for (const research::ParticleKind& k : report.particles.kinds) {
        py::dict kind;
        addFields(kind, research::kindFields(k));
        kinds.append(kind);
    }
    d["kinds"] = kinds;
    const std::vector<uint8_t> filtered = research::filteredDiagram(map, n, 0, n);
    const auto height = static_cast<py::ssize_t>(report.analysed);
    py::array_t<uint8_t> diagram({height, static_cast<py::ssize_t>(n)});
    // The copy trusts the filtered vector to hold exactly height * n cells, row after row, the
    // size the array was made with.
    std::memcpy(diagram.mutable_data(), filtered.data(), filtered.size());
    py::array_t<uint8_t> states({height, static_cast<py::ssize_t>(n)});
    // The analysed stretch starts at row report.first of the evolved diagram: with first = 20, row
    // 0 here is rows[20].
    for (py::ssize_t t = 0; t < height; ++t) rows[report.first + t].toCells(states.mutable_data(t, 0));
    d["diagram"] = diagram;
    d["cells"] = states;
    return d;
}

// None says that there is no example, which an empty array would leave unclear.
py::object cellsOrNone(bool present, const debruijn::Cells& cells) {
    if (!present) return py::none();
    return arrayOf(cells);
}

py::dict debruijnFacts(const Rule& rule) {
    const debruijn::RuleTable table = rule.entries();
    // One progress object serves both searches, so a Ctrl-C during the first also keeps the second
    // from starting.
    SignalProgress progress;
    debruijn::OntoResult onto;
    debruijn::OneToOneResult one;
    {
        py::gil_scoped_release release;
        onto = debruijn::checkOnto(table, progress);
        if (!progress.stopped()) one = debruijn::checkOneToOne(table, progress);
    }
    if (progress.stopped()) throw py::error_already_set();
    py::dict d;
    // Three answers are possible: True, False, or None when the search ended without deciding.
    // "injective" below works the same way, with None unless its search ran to completion.
    d["onto"] = onto.decided() ? py::cast(onto.onto) : py::none();
    d["balanced"] = onto.balanced;
    d["orphan"] = cellsOrNone(!onto.orphan.empty(), onto.orphan);
    const bool oneKnown = one.outcome == debruijn::Outcome::complete;
    d["injective"] = oneKnown ? py::cast(one.oneToOne) : py::none();
    // Both branches are wrapped in py::object because the conditional operator needs one common
    // type.
    d["twins"] = one.first.empty() ? py::object(py::none()) : py::object(py::make_tuple(arrayOf(one.first), arrayOf(one.second)));
    return d;
}

py::array_t<uint64_t> ringCounts(const Rule& rule, const py::handle& period, const py::handle& shift,
                                 const py::handle& length) {
    const int p = static_cast<int>(integerArgument(period, "period", 1, debruijn::MAX_PERIOD));
    // The reach grows with the number of generations: at 4 cells a generation, period 3 allows
    // shifts from -12 to 12.
    const int radius = debruijn::BASE_RADIUS * p;
    const int s = static_cast<int>(integerArgument(shift, "shift", -radius, radius));
    const int most = static_cast<int>(integerArgument(length, "length", 1, debruijn::MAX_RING_LENGTH));
    SignalProgress progress;
    debruijn::RingCounts counts;
    // Set without the GIL, so it only points at a literal; the exception is made from it later.
    const char* bound = nullptr;
    {
        py::gil_scoped_release release;
        // The steps depend on each other: the rule's power over p generations, its subdiagram for
        // the shift, the part lying on cycles, then the counts. A step that does not complete
        // keeps the later ones from running.
        const std::optional<debruijn::LocalRule> power = debruijn::rulePower(rule.entries(), p, progress);
        if (power) {
            const debruijn::Subdiagram diagram(*power, s);
            const debruijn::CycleCore core = debruijn::cycleCore(diagram, progress);
            if (core.outcome == debruijn::Outcome::boundReached)
                bound = "the subdiagram has too many nodes on cycles to split";
            else if (core.outcome == debruijn::Outcome::complete)
                counts = debruijn::countRings(diagram, core, most, progress);
            if (counts.outcome == debruijn::Outcome::boundReached) bound = "the ring count needs more work than it may take";
        }
    }
    // The interrupt is tested before the bound, so the pending KeyboardInterrupt is raised rather
    // than a RuntimeError over it.
    if (progress.stopped()) throw py::error_already_set();
    if (bound) throw std::runtime_error(bound);
    return arrayOf(counts.rings);
}

py::int_ ancestors(const Rule& rule, const py::handle& line) {
    const debruijn::Cells ring = lineFrom(line);
    SignalProgress progress;
    debruijn::AncestorCount count;
    {
        py::gil_scoped_release release;
        count = debruijn::countAncestors(rule.entries(), ring, progress);
    }
    if (progress.stopped()) throw py::error_already_set();
    // A ring of 100 cells can have up to 2^100 ancestors, more than 64 bits hold, so the count
    // passes to Python as decimal digits.
    return py::int_(py::str(count.count.decimal()));
}

py::array_t<uint8_t> randomLineBinding(const py::handle& density, const py::handle& seed, const py::handle& length) {
    const int d = densityArgument(density);
    // Refusing negative seeds here keeps the cast to unsigned below from wrapping them into huge
    // ones.
    const int64_t s = integerArgument(seed, "seed", 0, MAX_SEED);
    const auto cells = randomLine(d, static_cast<uint64_t>(s), static_cast<int>(integerArgument(length, "length", 1, RING_SIZE)));
    return arrayOf(cells);
}

}  // namespace

// The underscored functions have neither defaults nor docstrings: their caller must supply every
// argument, and it reads the returned dicts by key, so renaming a key changes their interface.
void bindResearch(py::module_& m) {
    m.def("random_line", &randomLineBinding, py::arg("density") = 500, py::arg("seed") = 1, py::arg("length") = RING_SIZE,
          R"doc(random_line(density: float | int = 500, seed: int = 1, length: int = 16384) -> numpy.ndarray

The program's random line: its generator (the C library's reference rand()) seeded with
`seed`, one draw a cell, a cell 1 when the draw mod 1000 is below `density` in thousandths
(given as a fraction, 0.5, or as whole thousandths, 500): the line of kesh measure --density D
--seed N.
)doc");
    m.def("_theory", &theory, py::arg("rule"));
    m.def("_measure", &measure, py::arg("rule"), py::arg("line"), py::arg("generations"), py::arg("window"),
          py::arg("density"), py::arg("seed"), py::arg("dn"), py::arg("co"), py::arg("ring"));
    m.def("_debruijn", &debruijnFacts, py::arg("rule"));
    m.def("_particles", &particles, py::arg("rule"), py::arg("line"), py::arg("generations"), py::arg("window"),
          py::arg("density"), py::arg("seed"), py::arg("ring"));
    m.def("ring_counts", &ringCounts, py::arg("rule"), py::arg("period") = 1, py::arg("shift") = 0,
          py::arg("length") = 16, R"doc(ring_counts(rule: Rule, period: int = 1, shift: int = 0, length: int = 16) -> numpy.ndarray

How many rings of each length L = 0 ... length (at most 63, as kesh debruijn --length) repeat after `period`
generations (1 ... 3) moved `shift` cells to the left (|shift| <= 4 * period): entry L of a
uint64 array, each ring counted at each of its L positions (entry 0 is 0). Stills are
period 1, shift 0. RuntimeError when a count would need more than the search may hold.
)doc");
    m.def("ancestors", &ancestors, py::arg("rule"), py::arg("line"), R"doc(ancestors(rule: Rule, line: ArrayLike) -> int

The number of rings of len(line) cells that the rule takes to `line` in one generation,
exact however large (a Python int).
)doc");
}

}  // namespace kesh::python
