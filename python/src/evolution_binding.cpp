#include <pybind11/numpy.h>

#include <cstring>
#include <limits>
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

struct Geometry {
    int dn, co;
};

Geometry geometryOf(const py::handle& dn, const py::handle& co, int length) {
    const auto d = integerArgument(dn, "dn", std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
    const auto c = integerArgument(co, "co", std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
    checkGeometry(d, c, length);
    return {static_cast<int>(d), static_cast<int>(c)};
}

py::array_t<uint8_t> step(const Rule& rule, const py::handle& line, const py::handle& dn, const py::handle& co) {
    const std::vector<uint8_t> cells = lineFrom(line);
    const int length = static_cast<int>(cells.size());
    const Geometry g = geometryOf(dn, co, length);
    py::array_t<uint8_t> out = cellArray({length});
    std::vector<uint8_t> scratch(cells.size());
    advance(cells.data(), out.mutable_data(), scratch.data(), length, g.dn, g.co, rule.step());
    return out;
}

// Row 0 is the line, row r the line after r generations: each row is computed straight into
// the array from the row before it, without the GIL.
py::array_t<uint8_t> evolve(const Rule& rule, const py::handle& line, const py::handle& generations,
                            const py::handle& dn, const py::handle& co) {
    const std::vector<uint8_t> cells = lineFrom(line);
    const int length = static_cast<int>(cells.size());
    const int64_t count = integerArgument(generations, "generations", 0, std::numeric_limits<int64_t>::max() / RING_SIZE - 1);
    const Geometry g = geometryOf(dn, co, length);
    py::array_t<uint8_t> out = cellArray({count + 1, static_cast<py::ssize_t>(length)});
    uint8_t* rows = out.mutable_data();
    std::memcpy(rows, cells.data(), cells.size());
    bool interrupted = false;
    {
        py::gil_scoped_release release;
        std::vector<uint8_t> scratch(cells.size());
        InterruptPoll poll;
        for (int64_t r = 1; r <= count; ++r) {
            uint8_t* row = rows + r * length;
            advance(row - length, row, scratch.data(), length, g.dn, g.co, rule.step());
            if (poll.stopped(length)) {
                interrupted = true;
                break;
            }
        }
    }
    if (interrupted) throw py::error_already_set();
    return out;
}

}  // namespace

void bindEvolution(py::module_& m) {
    m.def("step", &step, py::arg("rule"), py::arg("line"), py::arg("dn") = 1, py::arg("co") = 1, R"doc(
The next generation of `line` (1 ... 16384 cells, each 0 or 1) as a new uint8 array.

A line of L cells is a ring of L cells. dn chooses the geometry (1 the ring; 2, 3, 4, 7 the
lattices, which need all 16384 cells; 5 and 6 leave the line as it is), co the write-back of
the ring (1 in place, 0 and 2 ... 6 the scattered schemes), as in the workbench.
)doc");
    m.def("evolve", &evolve, py::arg("rule"), py::arg("line"), py::arg("generations"), py::arg("dn") = 1,
          py::arg("co") = 1, R"doc(
The space-time diagram: a uint8 array of shape (generations + 1, L) whose row 0 is `line`
and row r the line after r generations (each row is step() of the row before). Runs without
the GIL; Ctrl-C stops it with KeyboardInterrupt.
)doc");
}

}  // namespace kesh::python
