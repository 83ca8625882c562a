/*
 * Computes survey tables and galleries of rules for Python. Both follow one path: RuleSource turns
 * the rules argument into numbered rule texts, the settings are read and checked, runParallel
 * fills one slot per row, and the slots are joined in order into CSV bytes, returned with a dict
 * of the settings used. The functions run on the threads work on C++ data alone. The rest
 * describes the columns and fields to Python, and bindSurvey registers it all together with the
 * default settings.
 */
#include <pybind11/stl.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "debruijn/basins.h"
#include "files/rule_format.h"
#include "files/text_file.h"
#include "python/src/arguments.h"
#include "python/src/bindings.h"
#include "python/src/interrupt.h"
#include "python/src/rule.h"
#include "python/src/settings.h"
#include "evolve/bit_ring.h"
#include "research/field_reference.h"
#include "research/gallery.h"
#include "research/gallery_folder.h"
#include "research/gallery_page.h"
#include "research/rule_set.h"
#include "research/survey_row.h"
#include "research/survey_run.h"

namespace py = pybind11;

namespace kesh::python {

namespace {

// The rules of a survey: a set text, as the command line takes it, or a sequence of rules,
// which are numbered by their place as the rules of a file set are.
class RuleSource {
public:
    // Fills either set_ (for a text) or list_ and numbers_ (for a sequence), and the accessors
    // choose by whether set_ holds a value. The text case must come first, because a Python str is
    // itself iterable and would otherwise be read one character at a time.
    RuleSource(const py::handle& rules, bool unique) {
        if (py::isinstance<py::str>(rules)) {
            set_ = research::RuleSet::parse(rules.cast<std::string>());
            if (unique) set_ = set_->unique();
            return;
        }
        std::set<RuleText> met;  // the symmetry classes kept, by their least rule
        uint64_t place = 0;      // in the sequence given
        for (const py::handle& item : py::iter(rules)) {
            RuleText rule;
            if (py::isinstance<Rule>(item))
                rule = ruleTextOf(item.cast<const Rule&>());
            else if (py::isinstance<py::str>(item))
                rule = parseRuleText(item.cast<std::string>(), "rule " + std::to_string(place)).ruleText;
            else
                throw py::type_error("rules must be a set text such as 'totalistic:0-1023' or a sequence of kesh.Rule");
            // With `unique`, the first rule met of each symmetry class is kept as it was given,
            // not replaced by its canonical form; insert reports false for a class already seen.
            if (!unique || met.insert(research::canonicalRule(rule)).second) {
                list_.push_back(rule);
                numbers_.push_back(place);
            }
            // Counts skipped rules too, so numbers_ keeps the position in the caller's sequence.
            // If the second of three rules is a symmetric copy of the first, numbers_ is {0, 2}
            // and the rule at place 1 has number 2.
            ++place;
        }
    }
    uint64_t size() const { return set_ ? set_->size() : list_.size(); }
    // The seed matters only to a set text; a listed rule is returned as it stands. `place` must be
    // below size(), as the vector access is unchecked.
    RuleText ruleAt(uint64_t place, uint64_t seed) const { return set_ ? set_->ruleAt(place, seed) : list_[place]; }
    uint64_t numberAt(uint64_t place) const { return set_ ? set_->numberAt(place) : numbers_[place]; }
    research::RuleFamily family() const { return set_ ? set_->family() : research::RuleFamily::None; }

private:
    std::optional<research::RuleSet> set_;
    std::vector<RuleText> list_;
    std::vector<uint64_t> numbers_;  // each rule's place in the sequence given
};

// A sequence of names is joined with commas and given to the same parser as a text, so both
// spellings meet the same checks: ['density', 'lambda'] is parsed as "density,lambda".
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
                      const py::handle& dn, const py::handle& co, const py::handle& basinLength,
                      const py::handle& ring, bool unique) {
    // Built first because later steps need it: its size bounds `first` and `last`, and its family
    // becomes the numbering in the settings.
    const RuleSource source(rules, unique);
    const std::vector<std::string> names = columnsFrom(columns);
    research::SurveySettings settings = settingsFrom(generations, window, density, seed, dn, co);
    // Checked whatever the columns, as the command line checks --basin-length.
    settings.basinLength = static_cast<int>(integerArgument(basinLength, "basin_length", 1, debruijn::MAX_BASIN_RING));
    settings.ring = static_cast<int>(integerArgument(ring, "ring", MIN_RING, MAX_RING));
    settings.numbering = source.family();
    // Needs the column names and the final ring length together, so it comes after both are set.
    research::checkRing(names, settings);
    const bool basins = std::find(names.begin(), names.end(), "basins") != names.end();
    const auto size = static_cast<int64_t>(source.size());
    // `first` may equal the size, which gives a table without rows.
    const int64_t from = integerArgument(first, "first", 0, size);
    // None means up to the end of the set. Otherwise `from` is the lower limit, which keeps to -
    // from from being negative where it becomes a vector size below.
    const int64_t to = last.is_none() ? size : integerArgument(last, "last", from, size);
    const int threadTotal = threadCount(threads);
    // The same memory check as the command line's, before any walk is begun.
    research::SurveyJob job;
    job.columns = names;
    job.settings = settings;
    job.first = static_cast<uint64_t>(from);
    job.last = static_cast<uint64_t>(to);
    job.threads = threadTotal;
    // An empty text means there is no shortfall; otherwise the text itself becomes the
    // ValueError's message.
    if (const std::string shortfall = research::memoryShortfall(job); !shortfall.empty())
        throw py::value_error(shortfall);

    // One slot per row, allocated before the threads start. Each call writes only its own slot, so
    // no lock is needed and the order of the rows does not depend on which thread ends first.
    std::vector<std::string> lines(static_cast<size_t>(to - from));
    std::atomic<bool> stop{false};
    const bool finished = runParallel(
        to - from, threadTotal,
        [&](int64_t k) {
            // The basins column's arrays are kept from row to row by each thread of this call.
            thread_local debruijn::BasinWorkspace workspace;
            // k counts from the start of the range and place from the start of the set: with first
            // 4 and last 7, k = 0 ... 2 are places 4 ... 6. Using the place keeps a row the same
            // however the set is split into ranges.
            const auto place = static_cast<uint64_t>(from + k);
            lines[k] = research::csvLine(research::surveyRow(source.ruleAt(place, settings.seed), place,
                                                             source.numberAt(place), names, settings, &workspace));
        },
        stop);
    // error_already_set picks up the pending Python error, so an interrupted run raises it and the
    // partly filled lines are dropped.
    if (!finished) throw py::error_already_set();
    std::string text;
    for (const std::string& line : lines) text += line;
    // Only tables with basins depend on their ring, as in the command line's table header.
    py::dict madeWith = settingsDict(settings);
    if (basins) madeWith["basin_length"] = settings.basinLength;
    // Recorded only when it differs from the usual ring length, so the key's absence means
    // RING_SIZE.
    if (settings.ring != RING_SIZE) madeWith["ring"] = settings.ring;
    if (unique) madeWith["unique"] = true;
    // `size` is that of the whole set after `unique`, not the number of rows returned: places 4
    // ... 6 of a set of 10 give three rows and size 10.
    return py::make_tuple(research::rowFields(names), py::bytes(text), madeWith, size);
}

// A gallery of the set in `folder` (made when missing): the pictures and index.html, as kesh
// gallery writes them; returns the fields and the CSV rows shown, as _survey_table does.
py::tuple galleryFiles(const py::handle& rules, const std::string& columns, const std::string& folder,
                       const py::object& threads, const py::handle& generations, const py::handle& window,
                       const py::handle& density, const py::handle& seed, const py::handle& ring, bool unique,
                       const py::handle& width, const py::handle& height, const std::string& site, bool force) {
    const RuleSource source(rules, unique);
    const std::vector<std::string> names = research::galleryColumns(columns);
    // A gallery takes no dn or co from its caller; both are fixed at 1.
    research::SurveySettings settings = settingsFrom(generations, window, density, seed, py::int_(1), py::int_(1));
    settings.ring = static_cast<int>(integerArgument(ring, "ring", MIN_RING, MAX_RING));
    settings.numbering = source.family();
    research::GalleryPicture picture;
    picture.width = static_cast<int>(integerArgument(width, "width", 1, 4096));
    picture.height = static_cast<int>(integerArgument(height, "height", 1, 4096));
    const int threadTotal = threadCount(threads);
    // Made after the arguments above are read, so a wrong width or thread count throws before the
    // folder is involved.
    research::GalleryFolder target(folder, force);

    std::vector<RuleText> ruleList;
    // The whole list is drawn up front because galleryStems takes all the rules at once; the
    // threads then only read the rules and stems by place.
    for (uint64_t place = 0; place < source.size(); ++place) ruleList.push_back(source.ruleAt(place, settings.seed));
    const std::vector<std::string> stems = research::galleryStems(ruleList);
    std::vector<research::GalleryCard> cards(source.size());
    std::atomic<bool> stop{false};
    const bool finished = runParallel(
        static_cast<int64_t>(cards.size()), threadTotal,
        [&](int64_t k) {
            const auto place = static_cast<uint64_t>(k);
            cards[k] = research::galleryCard(ruleList[place], place, source.numberAt(place), names, settings, picture,
                                             target.pictures(), stems[place]);
        },
        stop);
    // Leaves before target.commit, so an interrupted gallery is never committed.
    if (!finished) throw py::error_already_set();
    const std::vector<std::string> fields = research::rowFields(names);
    // As kesh gallery names its page.
    research::GalleryRun made;
    // A set text is quoted in the title as a command, for example "kesh gallery --rules
    // totalistic:0-1023 --unique". A sequence has no such text, so its title gives the number of
    // cards, counted after `unique`.
    made.title = py::isinstance<py::str>(rules)
                     ? "kesh gallery --rules " + rules.cast<std::string>() + (unique ? " --unique" : "")
                     : "kesh gallery of " + std::to_string(cards.size()) + " rules";
    made.columns = columns;
    made.survey = settings;
    made.picture = picture;
    made.site = site;
    // The page is made from the finished cards, so this has to follow the parallel part.
    target.commit(cards, research::galleryPage(made, fields, cards));
    std::string text;
    for (const research::GalleryCard& card : cards) text += research::csvLine(card.values);
    py::dict madeWith = settingsDict(settings);
    if (settings.ring != RING_SIZE) madeWith["ring"] = settings.ring;
    if (unique) madeWith["unique"] = true;
    return py::make_tuple(fields, py::bytes(text), madeWith);
}

// For every field of a subcommand: its type's name and whether it may be empty.
py::dict fieldTypes(const std::string& command) {
    // Keyed by field name across all groups, so a name found in two groups keeps the type of the
    // later one. The second value is true when the field's `empty` text is not blank.
    py::dict types;
    for (const research::FieldGroup& group : research::commandFields(command).groups)
        for (const research::Field& field : group.fields)
            types[py::str(field.name)] = py::make_tuple(research::fieldTypeName(field.type), !field.empty.empty());
    return types;
}

py::list columnTable() {
    py::list table;
    for (const research::ColumnInfo& c : research::allColumns()) table.append(py::make_tuple(c.name, c.meaning, c.fieldNames()));
    return table;
}

}  // namespace

void bindSurvey(py::module_& m) {
    // None of the arguments is given a default here, so the Python caller has to pass every one;
    // SURVEY_DEFAULTS below supplies values for the survey settings.
    m.def("_survey_table", &surveyTable, py::arg("rules"), py::arg("columns"), py::arg("first"), py::arg("last"),
          py::arg("threads"), py::arg("generations"), py::arg("window"), py::arg("density"), py::arg("seed"),
          py::arg("dn"), py::arg("co"), py::arg("basin_length"), py::arg("ring"), py::arg("unique"),
          "(fields, CSV rows as bytes, settings, size of the set): what kesh.survey makes its DataFrame of.");
    m.def("_gallery", &galleryFiles, py::arg("rules"), py::arg("columns"), py::arg("folder"), py::arg("threads"),
          py::arg("generations"), py::arg("window"), py::arg("density"), py::arg("seed"), py::arg("ring"),
          py::arg("unique"), py::arg("width"), py::arg("height"), py::arg("site"), py::arg("force"),
          "(fields, CSV rows as bytes, settings): what kesh.gallery writes its pictures and page of.");
    // Read from a default-constructed SurveySettings rather than written out again, so a default
    // changed in C++ reaches Python without an edit here.
    const research::SurveySettings defaults;
    py::dict surveyDefaults;
    surveyDefaults["generations"] = defaults.evolution.generations;
    surveyDefaults["window"] = defaults.evolution.window;
    surveyDefaults["density"] = defaults.density;
    surveyDefaults["seed"] = defaults.seed;
    surveyDefaults["dn"] = defaults.evolution.dn;
    surveyDefaults["co"] = defaults.evolution.co;
    surveyDefaults["basin_length"] = defaults.basinLength;
    surveyDefaults["ring"] = defaults.ring;
    m.attr("SURVEY_DEFAULTS") = surveyDefaults;
    m.attr("MIN_RING") = MIN_RING;
    m.attr("MAX_RING") = MAX_RING;
    m.def("_columns", &columnTable, "(name, meaning, fields) of every survey column.");
    m.def("_field_types", &fieldTypes, py::arg("command"),
          "{field: (type, may be empty)} of every field the subcommand writes, as docs/columns.md gives them.");
}

}  // namespace kesh::python
