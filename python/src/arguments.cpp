/*
 * Turns Python numbers into range-checked C++ integers, with a Python exception for whatever does
 * not fit. Densities given as integers pass through the general integer check, while fractions are
 * scaled to thousandths here.
 */
#include "python/src/arguments.h"

#include <cmath>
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
    // On overflow the call returns -1, which may lie inside low ... high, so the flag is tested
    // before the number.
    const long long number = PyLong_AsLongLongAndOverflow(index, &overflow);
    // A number beyond 64 bits is not printed: its digits could run to thousands.
    const std::string text = overflow != 0 ? std::string("a number beyond 64 bits") : std::to_string(number);
    Py_DECREF(index);
    if (overflow != 0 || number < low || number > high)
        throw std::invalid_argument(std::string(what) + " is " + std::to_string(low) + " ... " + std::to_string(high) +
                                    ", not " + text);
    return number;
}

int densityArgument(const py::handle& value) {
    // Integers are taken first, so 1 means one thousandth while 1.0 means 1000.
    if (PyIndex_Check(value.ptr())) return static_cast<int>(integerArgument(value, "density (thousandths)", 0, 1000));
    if (!PyFloat_Check(value.ptr()) && !PyNumber_Check(value.ptr()))
        throw py::type_error("density must be a fraction or whole thousandths, not " +
                             std::string(py::str(py::type::handle_of(value).attr("__name__"))));
    const double fraction = PyFloat_AsDouble(value.ptr());
    // -1.0 is also a legal return value; only a pending exception makes it a failure.
    if (fraction == -1.0 && PyErr_Occurred()) throw py::error_already_set();
    const double mils = std::round(fraction * 1000);
    // Written as a negation so that NaN is refused too, before the cast. 0.1235 gives 123.5, half
    // a step from a whole number, and is refused; the tolerance only absorbs binary rounding.
    if (!(fraction >= 0 && fraction <= 1) || std::abs(fraction * 1000 - mils) > 1e-6)
        throw std::invalid_argument("density is a fraction 0 ... 1 in steps of 0.001, or thousandths 0 ... 1000, not " +
                                    std::string(py::repr(value)));
    return static_cast<int>(mils);
}

}  // namespace kesh::python
