/*
 * Scores rules at density classification for Python. scoreMany turns its arguments into C++ values
 * first, then hands out one task per rule; a task runs classifies on each line and writes the
 * fraction that succeeded to its own place in the result. The tasks share the rules, the lines and
 * the stop flag, and each has its own work buffers, so the scores need no lock.
 */
#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "python/src/arguments.h"
#include "python/src/arrays.h"
#include "python/src/bindings.h"
#include "python/src/evolution.h"
#include "python/src/interrupt.h"
#include "python/src/rule.h"

namespace py = pybind11;

namespace kesh::python {

namespace {

// The state a ring of these cells is to settle on: its majority; none for a tie.
int majorityOf(const uint8_t* cells, int length) {
    // Doubling the count avoids a rounded half: 75 ones of 149 cells give 150 > 149, so 1, while 2
    // ones of 4 cells are a tie. An empty line is a tie as well.
    const auto ones = std::count(cells, cells + length, uint8_t{1});
    if (2 * ones > length) return 1;
    if (2 * ones < length) return 0;
    return -1;
}

// True when `steps` generations take the line to the uniform ring of its majority. A
// generation equal to the one before is a fixed point, so the rest are not computed. `stop`
// is looked at every few hundred generations, so that a long ring ends soon after Ctrl-C.
bool classifies(const Rule& rule, const uint8_t* line, int length, int64_t steps, std::vector<uint8_t>& a,
                std::vector<uint8_t>& b, std::vector<uint8_t>& scratch, const std::atomic<bool>& stop) {
    const int target = majorityOf(line, length);
    if (target < 0) return false;
    std::memcpy(a.data(), line, static_cast<size_t>(length));
    for (int64_t s = 0; s < steps; ++s) {
        // The flag is first looked at when s is 255. The false returned here is no verdict on the
        // rule, as a stopped run ends in an exception and its scores are dropped.
        if (s % 256 == 255 && stop.load(std::memory_order_relaxed)) return false;
        advance(a.data(), b.data(), scratch.data(), length, 1, 1, rule.step());
        if (std::memcmp(a.data(), b.data(), static_cast<size_t>(length)) == 0) break;
        // After the swap the newest generation is in a. The break above skips it, but a and b are
        // equal then, so the test below can read a in both cases. With 0 steps it judges the line
        // itself.
        std::swap(a, b);
    }
    return std::all_of(a.begin(), a.begin() + length, [&](uint8_t cell) { return cell == target; });
}

std::vector<std::shared_ptr<Rule>> rulesFrom(const py::handle& rules) {
    std::vector<std::shared_ptr<Rule>> held;
    for (const py::handle& item : py::iter(rules)) {
        if (!py::isinstance<Rule>(item)) throw py::type_error("rules must be kesh.Rule objects");
        // Holding shared pointers keeps the rules alive during the run, even if the caller's list
        // changes meanwhile.
        held.push_back(item.cast<std::shared_ptr<Rule>>());
    }
    return held;
}

py::array_t<double> scoreMany(const py::handle& rules, const py::handle& lines, const py::handle& steps,
                              const py::object& threads) {
    const auto held = rulesFrom(rules);
    const Lines given = linesFrom(lines);
    const int64_t stepCount = integerArgument(steps, "steps", 0, std::numeric_limits<int64_t>::max());
    const int threadTotal = threadCount(threads);
    py::array_t<double> scores(static_cast<py::ssize_t>(held.size()));
    double* out = scores.mutable_data();
    std::atomic<bool> stop{false};
    const bool finished = runParallel(
        static_cast<int64_t>(held.size()), threadTotal,
        [&](int64_t r) {
            // The buffers are made once per rule and reused for its lines, since classifies
            // overwrites a before reading it.
            std::vector<uint8_t> a(given.length), b(given.length), scratch(given.length);
            int64_t right = 0;
            for (int64_t k = 0; k < given.count && !stop.load(std::memory_order_relaxed); ++k)
                right += classifies(*held[r], given.row(k), given.length, stepCount, a, b, scratch, stop);
            // Without lines the score is 0.0, where the division would give NaN.
            out[r] = given.count ? static_cast<double>(right) / static_cast<double>(given.count) : 0.0;
        },
        stop);
    // error_already_set takes over the Python error that is pending, so runParallel must leave one
    // set when it returns false.
    if (!finished) throw py::error_already_set();
    return scores;
}

}  // namespace

void bindScoring(py::module_& m) {
    m.def("score_many", &scoreMany, py::arg("rules"), py::arg("lines"), py::arg("steps"),
          py::arg("threads") = py::none(), R"doc(score_many(rules: Sequence[Rule], lines: ArrayLike, steps: int, threads: int | None = None) -> numpy.ndarray

Density classification scores of many rules at once, on every core.

For each rule, the fraction of `lines` (a 2-D array, one ring a row) that reach, within
`steps` generations, the uniform ring of their majority state (a tie counts as wrong).
Returns a float64 array, one score per rule. threads=None uses every core; the GIL is
released and Ctrl-C stops it with KeyboardInterrupt.
)doc");
}

}  // namespace kesh::python
