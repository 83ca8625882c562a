#include <pybind11/pybind11.h>

#include "app/session.h"
#include "python/src/bindings.h"

PYBIND11_MODULE(_kesh, m) {
    m.doc() = "KESH's kernels: rules, the generation step, space-time diagrams and scores.";
    m.attr("RING_SIZE") = kesh::RING_SIZE;
    m.attr("RULE_SIZE") = kesh::RULE_SIZE;
    kesh::python::bindRule(m);
    kesh::python::bindEvolution(m);
    kesh::python::bindScoring(m);
}
