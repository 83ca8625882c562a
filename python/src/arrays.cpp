/*
 * Copies array-likes from Python into C++ vectors of cells, refusing bad input on the way. Each
 * reader first has integers() settle the element type, then checks the number of dimensions and,
 * for lines, the length, and last has requireBits() look at the values; only then are the int64
 * values narrowed to bytes. The vectors own their cells, so a kernel can read them without the
 * GIL, whatever happens to the caller's array meanwhile.
 */
#include "python/src/arrays.h"

#include <stdexcept>
#include <string>

#include "state/program_state.h"

namespace kesh::python {

namespace {

// The values as int64 in row order, after checking that they are integers or booleans.
py::array_t<int64_t, py::array::c_style> integers(const py::handle& values, const char* what) {
    py::array array = py::array::ensure(values);
    if (!array) {
        PyErr_Clear();
        throw py::type_error(std::string(what) + " must be an array of integers 0 and 1");
    }
    // The kind is looked at before the conversion because forcecast would turn 0.5 into 0 without
    // complaint, and a float array would then pass as cells.
    const char kind = array.dtype().kind();
    // An empty list comes as floats; with no values there is nothing to be wrong.
    if (array.size() > 0 && kind != 'b' && kind != 'i' && kind != 'u')
        throw py::type_error(std::string(what) + " must hold integers 0 and 1, not " +
                             py::str(array.dtype()).cast<std::string>());
    return py::array_t<int64_t, py::array::c_style | py::array::forcecast>::ensure(array);
}

// The cell named in the message counts through the flattened array: with lines of 5 cells, cell 7
// is row 1, column 2.
void requireBits(const int64_t* values, py::ssize_t size, const char* what) {
    for (py::ssize_t k = 0; k < size; ++k)
        if (values[k] != 0 && values[k] != 1)
            throw std::invalid_argument(std::string(what) + ": cell " + std::to_string(k) + " is " +
                                        std::to_string(values[k]) + ", not 0 or 1");
}

void requireLength(py::ssize_t length, const char* what) {
    if (length < 1 || length > RING_SIZE)
        throw std::invalid_argument(std::string(what) + " has 1 ... 16384 cells, not " + std::to_string(length));
}

// Writes a shape as Python does: (3, 4), but (5,) with its comma for one dimension.
std::string shapeText(const py::array& array) {
    std::string text = "(";
    for (py::ssize_t d = 0; d < array.ndim(); ++d) text += (d ? ", " : "") + std::to_string(array.shape(d));
    return text + (array.ndim() == 1 ? ",)" : ")");
}

}  // namespace

std::vector<uint8_t> lineFrom(const py::handle& line) {
    auto values = integers(line, "a line");
    if (values.ndim() != 1)
        throw std::invalid_argument("a line is one-dimensional, not of shape " + shapeText(values));
    requireLength(values.shape(0), "a line");
    requireBits(values.data(), values.size(), "a line");
    return {values.data(), values.data() + values.size()};
}

Lines linesFrom(const py::handle& lines) {
    auto values = integers(lines, "lines");
    if (values.ndim() != 2)
        throw std::invalid_argument("lines are a two-dimensional array, one line a row, not of shape " +
                                    shapeText(values));
    // Only the row length is bounded: shape (0, 5) passes as no lines, shape (3, 0) is refused.
    requireLength(values.shape(1), "a line");
    requireBits(values.data(), values.size(), "lines");
    return {{values.data(), values.data() + values.size()}, values.shape(0), static_cast<int>(values.shape(1))};
}

std::vector<uint8_t> bitsFrom(const py::handle& values, const char* what) {
    auto ints = integers(values, what);
    if (ints.ndim() != 1) throw std::invalid_argument(std::string(what) + " must be one-dimensional");
    requireBits(ints.data(), ints.size(), what);
    return {ints.data(), ints.data() + ints.size()};
}

py::array_t<uint8_t> cellArray(std::vector<py::ssize_t> shape) { return py::array_t<uint8_t>(shape); }

}  // namespace kesh::python
