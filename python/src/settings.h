#pragma once
#include <pybind11/pybind11.h>

#include "research/survey_row.h"

namespace kesh::python {

// The settings of a measurement or survey from the keyword arguments, checked as the command
// line checks them: generations and window 1 ... 10^7, density a fraction or thousandths 0 ... 1000,
// seed 0 ... 2^64 - 1, dn and co as for evolve.
research::SurveySettings settingsFrom(const pybind11::handle& generations, const pybind11::handle& window,
                                      const pybind11::handle& density, const pybind11::handle& seed,
                                      const pybind11::handle& dn, const pybind11::handle& co);

// The settings as a dict, to go beside a table.
pybind11::dict settingsDict(const research::SurveySettings& settings);

// The rule text the research kernels take.
RuleText ruleTextOf(const class Rule& rule);

}  // namespace kesh::python
