/*
 * Exposes Rule to Python as an immutable class. Each constructor, parser and unpickler turns its
 * input into the 512-entry table and hands it to ruleOf, so the same entries make an equal object
 * however the rule was written. The properties go the other way: they work the requested form out
 * from the entries on each access, and nothing is remembered about how the rule was made. Hashing
 * and pickling both use the 128 hex digits, which hold all 512 entries.
 */
#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cstring>
#include <stdexcept>

#include "python/src/arguments.h"
#include "python/src/arrays.h"
#include "python/src/bindings.h"
#include "python/src/rule_forms.h"

namespace py = pybind11;

namespace kesh::python {

namespace {

using RulePtr = std::shared_ptr<Rule>;

// The shared_ptr made here is the holder type given to py::class_ in bindRule, so Python and C++
// can own the same rule together.
RulePtr ruleOf(const Entries& entries) { return std::make_shared<Rule>(entries); }

// Reads the array-like into a vector first and fills the fixed table only once the length is known
// to be right.
RulePtr ruleFromEntries(const py::handle& values) {
    const std::vector<uint8_t> bits = bitsFrom(values, "a rule's entries");
    // The length must be settled before the memcpy below, which reads RULE_SIZE bytes whatever the
    // vector holds; a shorter vector would be read past its end.
    if (bits.size() != RULE_SIZE)
        throw std::invalid_argument("a rule has 512 entries, not " + std::to_string(bits.size()));
    Entries entries;
    std::memcpy(entries.data(), bits.data(), RULE_SIZE);
    return ruleOf(entries);
}

// Tries the special forms first and falls back to the hex digits, which every rule has. The tests
// ask whether the optional holds a value, so rule number 0 is printed like any other. The order
// matters where forms overlap: T-992 is also the born/live pair (480, 496), since bits 5 ... 8 of
// 992 give 480 and bits 5 ... 9 moved down one give 496, but it is shown as from_totalistic(992).
std::string reprOf(const Rule& rule) {
    const Entries& e = rule.entries();
    if (auto n = elementaryOf(e)) return "kesh.Rule.from_elementary(" + std::to_string(*n) + ")";
    if (auto n = totalisticOf(e)) return "kesh.Rule.from_totalistic(" + std::to_string(*n) + ")";
    if (auto n = storedOf(e)) return "kesh.Rule.from_stored(" + std::to_string(*n) + ")";
    if (auto bl = bornLiveOf(e))
        return "kesh.Rule.from_born_live(" + std::to_string(bl->first) + ", " + std::to_string(bl->second) + ")";
    return "kesh.Rule.parse('" + hexOf(e) + "')";
}

}  // namespace

// The two __eq__ overloads are tried in the order they are registered: another Rule is compared by
// its entries, and any other object reaches the second, which answers False. __hash__ has to stay
// a function of the entries alone, as it is through the hex digits, or equal rules could land
// apart in a dict or set.
void bindRule(py::module_& m) {
    py::class_<Rule, RulePtr>(m, "Rule", R"doc(
A transition rule of the nine-cell neighbourhood: 512 entries, each the next state (0 or 1)
of a cell whose neighbourhood, read as a 9-bit number (cell x-4 as bit 8, the cell itself as
bit 4, x+4 as bit 0), is the entry's index. Rules are immutable, hashable and picklable.

Rule(entries) takes any array-like of 512 integers 0/1; the from_* constructors take the
other forms, and the properties give each form back where the rule has it (None otherwise).
)doc")
        .def(py::init(&ruleFromEntries), py::arg("entries"), "Rule(entries: ArrayLike) -> Rule\n\nThe rule of 512 entries 0/1.")
        .def_static(
            "parse", [](const std::string& text) { return ruleOf(entriesFromText(text, "rule")); }, py::arg("text"),
            "parse(text: str) -> Rule\n\nA rule written as the command line takes it: 512 digits '0'/'1' (entry 0 first), 128 hex\n"
            "digits (the rule number, entry i as bit i, most significant digit first), B3/S23,\n"
            "S-104,150 (born and live numbers), T-992, #1 ... #4 or E110.")
        .def_static(
            "from_file", [](const std::string& path) { return ruleOf(entriesFromFile(path)); }, py::arg("path"),
            "from_file(path: str) -> Rule\n\nThe rule of a rule file (first line \"kesh rule 1\", then a \"rule ...\" line), or of "
            "a file holding one rule text alone (\"B3/S23\").")
        .def_static(
            "from_born_live",
            [](const py::handle& born, const py::handle& live) {
                // With eight neighbours k runs from 0 to 8, so each number has nine bits and ends
                // at 511. B3/S23 is born 8 (bit 3) and live 12 (bits 2 and 3).
                return ruleOf(entriesFromBornLive(static_cast<int>(integerArgument(born, "a born number", 0, 511)),
                                                  static_cast<int>(integerArgument(live, "a live number", 0, 511))));
            },
            py::arg("born"), py::arg("live"),
            "from_born_live(born: int, live: int) -> Rule\n\nThe outer totalistic rule: a cell with k 1s among its eight neighbours becomes 1 when\n"
            "bit k of `born` (the cell is 0) or of `live` (the cell is 1) is set; 0 ... 511 each.")
        .def_static(
            "from_totalistic",
            [](const py::handle& n) { return ruleOf(entriesFromTotalistic(static_cast<int>(integerArgument(n, "a totalistic number", 0, 1023)))); },
            py::arg("number"), "from_totalistic(number: int) -> Rule\n\nThe totalistic rule: a cell becomes 1 when bit k of `number` (0 ... 1023) is set,\n"
                               "k the number of 1s among all nine cells.")
        .def_static(
            "from_stored",
            [](const py::handle& n) { return ruleOf(entriesFromStored(static_cast<int>(integerArgument(n, "a stored rule", 1, 4)))); },
            py::arg("number"), "from_stored(number: int) -> Rule\n\nStored rule 1 ... 4 of the workbench.")
        .def_static(
            "from_elementary",
            [](const py::handle& n) { return ruleOf(entriesFromElementary(static_cast<int>(integerArgument(n, "an elementary rule", 0, 255)))); },
            py::arg("number"), "from_elementary(number: int) -> Rule\n\nElementary rule 0 ... 255 (Wolfram's numbering) embedded: the entry depends on the\n"
                               "three middle cells only.")
        .def_static(
            "from_embedded",
            [](const py::handle& table) {
                // The length is not tested here but left to entriesFromEmbedded, since five sizes
                // are possible: 2, 8, 32, 128 and 512 entries for r = 0 ... 4.
                const std::vector<uint8_t> bits = bitsFrom(table, "a rule's entries");
                return ruleOf(entriesFromEmbedded(bits));
            },
            py::arg("entries"),
            "from_embedded(entries: ArrayLike) -> Rule\n\nA rule of radius r = 0 ... 4 embedded: its 2^(2r+1) entries indexed by the 2r+1 middle cells,\n"
            "leftmost as the highest bit (so radius 1 is the elementary numbering's table).")
        .def_property_readonly(
            "entries",
            [](const Rule& r) {
                // Each access allocates an array and copies into it, so writing to the result in
                // Python leaves the rule and its hash unchanged.
                py::array_t<uint8_t> out(RULE_SIZE);
                std::memcpy(out.mutable_data(), r.entries().data(), RULE_SIZE);
                return out;
            },
            "The 512 entries as a new numpy array of uint8.")
        .def_property_readonly("hex", [](const Rule& r) { return hexOf(r.entries()); },
                               "The 128 hex digits of the rule number (entry i as bit i), as parse() reads them.")
        .def_property_readonly("short", [](const Rule& r) { return shortTextOf(r.entries()); },
                               "The rule's shortest text, as kesh survey's rule_name: E110, T-992 or B3/S23 (a stored rule\nby its born/live form), or '' when it has none of these forms.")
        .def_property_readonly("digits", [](const Rule& r) { return digitsOf(r.entries()); },
                               "The 512 digits '0'/'1'.")
        .def_property_readonly("born_live", [](const Rule& r) { return bornLiveOf(r.entries()); },
                               "(born, live) where the rule is outer totalistic, else None.")
        .def_property_readonly("totalistic", [](const Rule& r) { return totalisticOf(r.entries()); },
                               "The totalistic number where the rule is totalistic, else None.")
        .def_property_readonly("stored", [](const Rule& r) { return storedOf(r.entries()); },
                               "The stored rule's number 1 ... 4 where it is one, else None.")
        .def_property_readonly("elementary", [](const Rule& r) { return elementaryOf(r.entries()); },
                               "The elementary rule number where the rule is one embedded, else None.")
        .def("__eq__", [](const Rule& a, const Rule& b) { return a == b; }, py::is_operator())
        .def("__eq__", [](const Rule&, const py::object&) { return false; })
        .def("__hash__", [](const Rule& r) { return py::hash(py::str(hexOf(r.entries()))); })
        .def("__repr__", &reprOf)
        .def(py::pickle([](const Rule& r) { return hexOf(r.entries()); },
                        [](const std::string& hex) { return ruleOf(entriesFromText(hex, "pickled rule")); }));
}

}  // namespace kesh::python
