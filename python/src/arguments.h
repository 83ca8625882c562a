#pragma once
#include <pybind11/pybind11.h>

#include <cstdint>

namespace kesh::python {

// A whole number from Python within low ... high. Not an integer: TypeError; out of range,
// however large: ValueError "<what> is low ... high, not <value>".
int64_t integerArgument(const pybind11::handle& value, const char* what, int64_t low, int64_t high);

// A density in thousandths, as the command line takes it: a float is a fraction 0 ... 1 (0.5),
// an integer thousandths 0 ... 1000 (500). A fraction finer than 0.001 or out of range:
// ValueError; neither a number nor an integer: TypeError.
int densityArgument(const pybind11::handle& value);

}  // namespace kesh::python
