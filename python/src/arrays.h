#pragma once
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <vector>

// Cells and rule entries from Python: any array-like of integers or booleans, checked before
// any kernel sees it. Wrong types raise TypeError, wrong shapes and values ValueError.
namespace kesh::python {

namespace py = pybind11;

// A line: one-dimensional, 1 ... 16384 cells, each 0 or 1.
std::vector<uint8_t> lineFrom(const py::handle& line);

// Lines of one length: a two-dimensional array, one line a row.
struct Lines {
    std::vector<uint8_t> cells;  // row after row
    int64_t count = 0;
    int length = 0;
    const uint8_t* row(int64_t r) const { return cells.data() + r * length; }
};
Lines linesFrom(const py::handle& lines);

// Entries 0 or 1 of any count (a rule's table of some radius).
std::vector<uint8_t> bitsFrom(const py::handle& values, const char* what);

// A new uint8 array of the given shape for a kernel to fill.
py::array_t<uint8_t> cellArray(std::vector<py::ssize_t> shape);

}  // namespace kesh::python
