#include <pybind11/stl.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "debruijn/basins.h"
#include "files/rule_format.h"
#include "python/src/arguments.h"
#include "python/src/bindings.h"
#include "python/src/interrupt.h"
#include "python/src/rule.h"
#include "python/src/settings.h"
#include "research/rule_set.h"
#include "research/survey_row.h"

namespace py = pybind11;

namespace kesh::python {

namespace {

// The rules of a survey: a set text, as the command line takes it, or a sequence of rules,
// which are numbered by their place as the rules of a file set are.
class RuleSource {
public:
    explicit RuleSource(const py::handle& rules) {
        if (py::isinstance<py::str>(rules)) {
            set_ = research::RuleSet::parse(rules.cast<std::string>());
            return;
        }
        for (const py::handle& item : py::iter(rules)) {
            if (py::isinstance<Rule>(item))
                list_.push_back(ruleTextOf(item.cast<const Rule&>()));
            else if (py::isinstance<py::str>(item))
                list_.push_back(parseRuleText(item.cast<std::string>(), "rule " + std::to_string(list_.size())).ruleText);
            else
                throw py::type_error("rules must be a set text such as 'totalistic:0-1023' or a sequence of kesh.Rule");
        }
    }
    uint64_t size() const { return set_ ? set_->size() : list_.size(); }
    RuleText ruleAt(uint64_t place, uint64_t seed) const { return set_ ? set_->ruleAt(place, seed) : list_[place]; }
    uint64_t numberAt(uint64_t place) const { return set_ ? set_->numberAt(place) : place; }

private:
    std::optional<research::RuleSet> set_;
    std::vector<RuleText> list_;
};

std::vector<std::string> columnsFrom(const py::handle& columns) {
    if (py::isinstance<py::str>(columns)) return research::parseColumnList(columns.cast<std::string>());
    std::string text;
    for (const py::handle& item : py::iter(columns)) {
        if (!py::isinstance<py::str>(item)) throw py::type_error("columns are names such as 'density' or 'lambda'");
        if (!text.empty()) text.push_back(',');
        text.append(item.cast<std::string>());
    }
    return research::parseColumnList(text);
}

// The fields of the table and its rows as CSV lines, places first ... last - 1, computed on
// `threads` threads; each row depends only on its rule, its place and the settings.
py::tuple surveyTable(const py::handle& rules, const py::handle& columns, const py::handle& first,
                      const py::handle& last, const py::object& threads, const py::handle& generations,
                      const py::handle& window, const py::handle& density, const py::handle& seed,
                      const py::handle& dn, const py::handle& co, const py::handle& basinLength) {
    const RuleSource source(rules);
    const std::vector<std::string> names = columnsFrom(columns);
    research::SurveySettings settings = settingsFrom(generations, window, density, seed, dn, co);
    // Checked whatever the columns, as the command line checks --basin-length.
    settings.basinLength = static_cast<int>(integerArgument(basinLength, "basin_length", 1, debruijn::MAX_BASIN_RING));
    const bool basins = std::find(names.begin(), names.end(), "basins") != names.end();
    const auto size = static_cast<int64_t>(source.size());
    const int64_t from = integerArgument(first, "first", 0, size);
    const int64_t to = last.is_none() ? size : integerArgument(last, "last", from, size);
    const int threadTotal = threadCount(threads);

    std::vector<std::string> lines(static_cast<size_t>(to - from));
    std::atomic<bool> stop{false};
    const bool finished = runParallel(
        to - from, threadTotal,
        [&](int64_t k) {
            const auto place = static_cast<uint64_t>(from + k);
            lines[k] = research::csvLine(research::surveyRow(source.ruleAt(place, settings.seed), place,
                                                             source.numberAt(place), names, settings));
        },
        stop);
    if (!finished) throw py::error_already_set();
    std::string text;
    for (const std::string& line : lines) text += line;
    // Only tables with basins depend on their ring, as in the command line's table header.
    py::dict madeWith = settingsDict(settings);
    if (basins) madeWith["basin_length"] = settings.basinLength;
    return py::make_tuple(research::rowFields(names), py::bytes(text), madeWith, size);
}

py::list columnTable() {
    py::list table;
    for (const research::ColumnInfo& c : research::allColumns()) table.append(py::make_tuple(c.name, c.meaning, c.fieldNames()));
    return table;
}

}  // namespace

void bindSurvey(py::module_& m) {
    m.def("_survey_table", &surveyTable, py::arg("rules"), py::arg("columns"), py::arg("first"), py::arg("last"),
          py::arg("threads"), py::arg("generations"), py::arg("window"), py::arg("density"), py::arg("seed"),
          py::arg("dn"), py::arg("co"), py::arg("basin_length"),
          "(fields, CSV rows as bytes, settings, size of the set): what kesh.survey makes its DataFrame of.");
    m.def("_columns", &columnTable, "(name, meaning, fields) of every survey column.");
}

}  // namespace kesh::python
