#include <pybind11/pybind11.h>

#include <filesystem>

#include "files/format_error.h"
#include "python/src/bindings.h"
#include "research/rule_set.h"
#include "state/program_state.h"

PYBIND11_MODULE(_kesh, m) {
    m.doc() = "KESH's kernels: rules, the generation step, space-time diagrams and scores.";
    // Each docstring opens with its Python signature, in the types a caller passes.
    pybind11::options options;
    options.disable_function_signatures();
    m.attr("RING_SIZE") = kesh::RING_SIZE;
    m.attr("RULE_SIZE") = kesh::RULE_SIZE;
    m.attr("__version__") = KESH_VERSION;
    // A text or file that is no rule is a bad value, with the command line's message.
    pybind11::register_exception_translator([](std::exception_ptr p) {
        try {
            if (p) std::rethrow_exception(p);
        } catch (const kesh::FormatError& e) {
            PyErr_SetString(PyExc_ValueError, e.what());
        } catch (const kesh::research::RuleSetError& e) {
            PyErr_SetString(PyExc_ValueError, e.what());
        } catch (const std::filesystem::filesystem_error& e) {
            // A path the system refused: an OSError with its number, as Python's own calls give.
            PyErr_SetObject(PyExc_OSError, pybind11::make_tuple(e.code().value(), e.what()).ptr());
        }
    });
    kesh::python::bindRule(m);
    kesh::python::bindEvolution(m);
    kesh::python::bindScoring(m);
    kesh::python::bindSurvey(m);
    kesh::python::bindResearch(m);
    kesh::python::bindBasins(m);
}
