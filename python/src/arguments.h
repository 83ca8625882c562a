#pragma once
#include <pybind11/pybind11.h>

#include <cstdint>

namespace kesh::python {

// A whole number from Python within low ... high. Not an integer: TypeError; out of range,
// however large: ValueError "<what> is low ... high, not <value>".
int64_t integerArgument(const pybind11::handle& value, const char* what, int64_t low, int64_t high);

}  // namespace kesh::python
