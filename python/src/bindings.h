#pragma once
#include <pybind11/pybind11.h>

// Each file of bindings adds its part of the module.
namespace kesh::python {

void bindRule(pybind11::module_& m);
void bindEvolution(pybind11::module_& m);
void bindScoring(pybind11::module_& m);
void bindSurvey(pybind11::module_& m);
void bindResearch(pybind11::module_& m);
void bindBasins(pybind11::module_& m);

}  // namespace kesh::python
