#include <pybind11/numpy.h>

#include <cstring>
#include <limits>
#include <vector>

#include "python/src/arguments.h"
#include "python/src/arrays.h"
#include "python/src/bindings.h"
#include "python/src/evolution.h"
#include "python/src/interrupt.h"
#include "python/src/prefault.h"
#include "python/src/rule.h"
#include "evolve/packed_step.h"

namespace py = pybind11;

namespace kesh::python {

namespace {

struct Geometry {
    int dn, co;
};

Geometry geometryOf(const py::handle& dn, const py::handle& co, int length) {
    // The full int64 range is let through so that checkGeometry() refuses a bad value in its own
    // words. The narrowing to int must stay after that check, when dn is 1 ... 7 and co 0 ... 6.
    const auto d = integerArgument(dn, "dn", std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
    const auto c = integerArgument(co, "co", std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
    checkGeometry(d, c, length);
    return {static_cast<int>(d), static_cast<int>(c)};
}

// Keeps the GIL throughout, as only one generation of at most 16384 cells is computed.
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
// `out`, when given, must be a writeable C-ordered uint8 array of the diagram's shape: filled
// in place, it saves the cost of new memory when diagrams are made again and again.
py::array_t<uint8_t> outputFor(const py::object& out, int64_t rows, int length) {
    if (out.is_none()) return cellArray({rows, static_cast<py::ssize_t>(length)});
    const auto given = py::array::ensure(out);
    // For a numpy array ensure() returns that same array, so rows written through it reach the
    // caller. The dtype is tested and not converted, because a converted copy would receive the
    // rows instead of `out`.
    if (!given || !py::isinstance<py::array_t<uint8_t>>(given))
        throw py::type_error("out must be a numpy array of uint8");
    if (given.ndim() != 2 || given.shape(0) != rows || given.shape(1) != length)
        throw std::invalid_argument("out must have the diagram's shape (" + std::to_string(rows) + ", " +
                                    std::to_string(length) + ")");
    // Rows are addressed as rows + r * length, which holds only for memory without gaps, one row
    // after the other.
    if (!(given.flags() & py::array::c_style) || !given.writeable())
        throw std::invalid_argument("out must be writeable and C-contiguous");
    return py::reinterpret_borrow<py::array_t<uint8_t>>(given);
}

py::array_t<uint8_t> evolve(const Rule& rule, const py::handle& line, const py::handle& generations,
                            const py::handle& dn, const py::handle& co, const py::object& out) {
    const std::vector<uint8_t> cells = lineFrom(line);
    const int length = static_cast<int>(cells.size());
    const int64_t count = integerArgument(generations, "generations", 0, std::numeric_limits<int64_t>::max() / RING_SIZE - 1);
    const Geometry g = geometryOf(dn, co, length);
    py::array_t<uint8_t> diagram = outputFor(out, count + 1, length);
    uint8_t* rows = diagram.mutable_data();
    std::memcpy(rows, cells.data(), cells.size());
    bool interrupted = false;
    {
        py::gil_scoped_release release;
        InterruptPoll poll;
        Prefault pages(rows, static_cast<size_t>(count + 1) * cells.size());
        // A born/live rule on a ring in place takes the bit-sliced step, each row unpacked into
        // the diagram; every other rule and geometry steps the bytes of the row before, which
        // is faster than a table step on words and unpacking.
        const bool packed = g.dn == 1 && g.co == 1 && count > 0 && rule.bornLive() &&
                            slicedStepTaken(rule.packed(), length);
        BitRing ring, next;
        if (packed) ring = BitRing(cells.data(), length);
        std::vector<uint8_t> scratch(packed ? 0 : cells.size());
        for (int64_t r = 1; r <= count; ++r) {
            uint8_t* row = rows + r * length;
            pages.ahead(row + length);
            if (packed) {
                stepRing(rule.packed(), ring, next);
                std::swap(ring, next);
                ring.toCells(row);
            } else {
                advance(row - length, row, scratch.data(), length, g.dn, g.co, rule.step());
            }
            if (poll.stopped(length)) {
                interrupted = true;
                break;
            }
        }
    }
    if (interrupted) throw py::error_already_set();
    return diagram;
}

}  // namespace

void bindEvolution(py::module_& m) {
    m.def("step", &step, py::arg("rule"), py::arg("line"), py::arg("dn") = 1, py::arg("co") = 1, R"doc(step(rule: Rule, line: ArrayLike, dn: int = 1, co: int = 1) -> numpy.ndarray

The next generation of `line` (1 ... 16384 cells, each 0 or 1) as a new uint8 array.

A line of L cells is a ring of L cells. dn chooses the geometry (1 the ring; 2, 3, 4, 7 the
lattices, which need all 16384 cells; 5 and 6 leave the line as it is), co the write-back of
the ring (1 in place, 0 and 2 ... 6 the scattered schemes), as in the workbench.
)doc");
    // With the default dn 1 and co 1, a born/live rule can take the packed path of evolve().
    m.def("evolve", &evolve, py::arg("rule"), py::arg("line"), py::arg("generations"), py::arg("dn") = 1,
          py::arg("co") = 1, py::arg("out") = py::none(), R"doc(evolve(rule: Rule, line: ArrayLike, generations: int, dn: int = 1, co: int = 1, out: numpy.ndarray | None = None) -> numpy.ndarray

The space-time diagram: a uint8 array of shape (generations + 1, L) whose row 0 is `line`
and row r the line after r generations (each row is step() of the row before). With `out`
(a writeable C-ordered uint8 array of that shape) the rows are written there and `out` is
returned. Runs without the GIL; Ctrl-C stops it with KeyboardInterrupt.
)doc");
}

}  // namespace kesh::python
