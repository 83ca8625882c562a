/*
 * Turns the Python keyword arguments of a measurement into SurveySettings, and turns settings and
 * rules back into the plain forms that Python and the research kernels take. settingsFrom throws
 * on a bad argument, so a caller never gets half-read settings. Ring, basin length and numbering
 * keep their defaults here and are left to the caller.
 */
#include "python/src/settings.h"

#include <limits>
#include <stdexcept>

#include "python/src/arguments.h"
#include "python/src/evolution.h"
#include "python/src/rule.h"

namespace py = pybind11;

namespace kesh::python {

namespace {

uint64_t seedOf(const py::handle& seed) {
    if (!PyLong_Check(seed.ptr()) && !PyIndex_Check(seed.ptr())) throw py::type_error("seed must be an integer");
    // Objects with __index__, such as numpy integers, are accepted as well as int.
    py::int_ value = py::reinterpret_steal<py::int_>(PyNumber_Index(seed.ptr()));
    if (!value) throw py::error_already_set();
    const unsigned long long number = PyLong_AsUnsignedLongLong(value.ptr());
    // A failed conversion returns the same bits as the valid seed 2^64 - 1, so the error flag
    // alone tells them apart.
    if (PyErr_Occurred()) {
        PyErr_Clear();
        throw std::invalid_argument("seed is 0 ... 2^64 - 1");
    }
    return number;
}

}  // namespace

research::SurveySettings settingsFrom(const py::handle& generations, const py::handle& window, const py::handle& density,
                                      const py::handle& seed, const py::handle& dn, const py::handle& co) {
    research::SurveySettings s;
    s.evolution.generations = static_cast<int>(integerArgument(generations, "generations", 1, research::MAX_GENERATIONS));
    s.evolution.window = static_cast<int>(integerArgument(window, "window", 1, research::MAX_GENERATIONS));
    const int64_t d = integerArgument(dn, "dn", std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
    const int64_t c = integerArgument(co, "co", std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
    // Checked before the casts to int16_t, which would turn 65537 into 1.
    checkGeometry(d, c, RING_SIZE);
    s.evolution.dn = static_cast<int16_t>(d);
    s.evolution.co = static_cast<int16_t>(c);
    s.density = densityArgument(density);
    s.seed = seedOf(seed);
    return s;
}

py::dict settingsDict(const research::SurveySettings& s) {
    py::dict d;
    d["generations"] = s.evolution.generations;
    d["window"] = s.evolution.window;
    d["density"] = s.density;
    d["seed"] = s.seed;
    d["dn"] = s.evolution.dn;
    d["co"] = s.evolution.co;
    return d;
}

RuleText ruleTextOf(const Rule& rule) {
    RuleText text;
    for (int k = 0; k < RULE_SIZE; ++k) text[k] = static_cast<char>('0' + rule.entries()[k]);
    return text;
}

}  // namespace kesh::python
