/*
 * Turns a Python object into a bounded C++ integer through the object's own __index__, so a float
 * or a string is refused instead of truncated, and names the argument in each refusal through
 * `what`.
 */
#include "python/src/arguments.h"

#include <stdexcept>
#include <string>

namespace py = pybind11;

namespace kesh::python {

int64_t integerArgument(const py::handle& value, const char* what, int64_t low, int64_t high) {
    PyObject* index = PyNumber_Index(value.ptr());
    if (!index) {
        PyErr_Clear();
        throw py::type_error(std::string(what) + " must be an integer, not " +
                             std::string(py::str(py::type::handle_of(value).attr("__name__"))));
    }
    int overflow = 0;
    const long long number = PyLong_AsLongLongAndOverflow(index, &overflow);
    // A number beyond 64 bits is not printed: its digits could run to thousands.
    const std::string text = overflow != 0 ? std::string("a number beyond 64 bits") : std::to_string(number);
    Py_DECREF(index);
    // For a number too large the conversion returns -1 and sets overflow, so overflow is tested
    // apart from the range, which may itself contain -1.
    if (overflow != 0 || number < low || number > high)
        throw std::invalid_argument(std::string(what) + " is " + std::to_string(low) + " ... " + std::to_string(high) +
                                    ", not " + text);
    return number;
}

}  // namespace kesh::python
