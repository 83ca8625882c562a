/*
 * Finds the attractors and basins of a rule on a ring of the given length and returns them to
 * Python as a dict of columns and totals. The walk runs without the GIL and calls back a
 * BasinProgress, which looks for Ctrl-C; once the GIL is held again, a pending exception is raised
 * before the dict is built. The columns of attractors are filled only when the walk completed,
 * otherwise None stands in their place.
 */
#include <pybind11/numpy.h>

#include <cstring>
#include <vector>

#include "debruijn/basins.h"
#include "python/src/arguments.h"
#include "python/src/bindings.h"
#include "python/src/interrupt.h"
#include "python/src/rule.h"

namespace py = pybind11;

namespace kesh::python {

namespace {

// Stops the walk at Ctrl-C. The walk reports the states done every million or so; each report
// hands the states since the last one to the poll, which asks Python at most every 50 ms.
class BasinProgress final : public debruijn::Progress {
public:
    bool proceed(uint64_t done, uint64_t) override {
        // A report of no new states (while the walk is being prepared) counts as a million.
        const uint64_t work = done > reported_ ? done - reported_ : uint64_t{1} << 20;
        reported_ = done;
        // After a stop the poll is not asked again: the exception stays pending until basins()
        // raises it, and no handler runs on top of it.
        if (!stopped_ && poll_.stopped(static_cast<int64_t>(work))) stopped_ = true;
        return !stopped_;
    }
    bool stopped() const { return stopped_; }

private:
    InterruptPoll poll_;
    uint64_t reported_ = 0;
    bool stopped_ = false;
};

// Copies one member of each attractor, chosen by a pointer to member, into its own array. Entry i
// of every column belongs to the same attractor, since all are filled from the same vector in the
// same order.
template <class T, class Field>
py::array_t<T> column(const std::vector<debruijn::Attractor>& attractors, Field field) {
    py::array_t<T> out(static_cast<py::ssize_t>(attractors.size()));
    T* data = out.mutable_data();
    for (size_t i = 0; i < attractors.size(); ++i) data[i] = static_cast<T>(attractors[i].*field);
    return out;
}

py::dict basins(const Rule& rule, const py::handle& length) {
    const int l = static_cast<int>(integerArgument(length, "length", 1, debruijn::MAX_BASIN_RING));
    BasinProgress progress;
    debruijn::BasinSummary summary;
    {
        py::gil_scoped_release release;
        summary = debruijn::basinsOf(rule.entries(), l, progress);
        if (summary.outcome == debruijn::Outcome::complete) summary.attractors = debruijn::byBasinSize(std::move(summary.attractors));
    }
    // error_already_set takes over the exception the signal handler left pending, so the GIL must
    // be held here.
    if (progress.stopped()) throw py::error_already_set();
    const bool listed = summary.outcome == debruijn::Outcome::complete;
    py::dict d;
    d["length"] = l;
    if (listed) {
        py::dict columns;
        const auto& a = summary.attractors;
        columns["state"] = column<uint32_t>(a, &debruijn::Attractor::state);
        columns["period"] = column<uint32_t>(a, &debruijn::Attractor::period);
        columns["basin"] = column<uint64_t>(a, &debruijn::Attractor::basin);
        columns["transient"] = column<uint32_t>(a, &debruijn::Attractor::transient);
        columns["gardens"] = column<uint64_t>(a, &debruijn::Attractor::gardens);
        d["attractors"] = columns;
    } else {
        d["attractors"] = py::none();
    }
    d["attractor_count"] = summary.attractorCount;
    d["cycle_states"] = summary.cycleStates;
    d["gardens"] = summary.gardens;
    // Given only after a complete walk, whereas the counts around it are passed on for any
    // outcome.
    d["longest_transient"] = listed ? py::object(py::int_(summary.longestTransient)) : py::object(py::none());
    py::dict degrees;
    for (const auto& [degree, states] : summary.inDegrees) degrees[py::int_(degree)] = py::int_(states);
    d["in_degrees"] = degrees;
    return d;
}

}  // namespace

void bindBasins(py::module_& m) {
    m.attr("MAX_BASIN_RING") = debruijn::MAX_BASIN_RING;
    m.def("_basins", &basins, py::arg("rule"), py::arg("length"));
}

}  // namespace kesh::python
