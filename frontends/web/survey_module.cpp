// The survey for the hunt page: each of the page's survey workers loads this module, opens
// the survey the page asks for and makes the rows of the places it is given, the rows
// kesh survey makes for the same set, columns and seed. Called from page/hunt-worker.js.
#include <emscripten.h>

#include <charconv>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "research/gallery.h"
#include "research/rule_set.h"
#include "research/survey_header.h"
#include "research/survey_row.h"

namespace {

struct OpenSurvey {
    kesh::research::RuleSet set;
    std::vector<std::string> columns;
    kesh::research::SurveySettings settings;
    std::string header;
    kesh::debruijn::BasinWorkspace workspace;
};

std::unique_ptr<OpenSurvey> survey;
// What the last call returns to the page: kept until the next call.
std::string answer;

}  // namespace

extern "C" {

// Opens the survey of `rules` with `columns`, the seed (a whole number as text, 64 bits) and
// the run's settings. Returns "" or what is wrong, in the command line's words.
EMSCRIPTEN_KEEPALIVE const char* kesh_survey_open(const char* rules, const char* columns, const char* seed,
                                                  int generations, int window, int density) {
    using namespace kesh::research;
    answer.clear();
    try {
        auto next = std::make_unique<OpenSurvey>();
        next->set = RuleSet::parse(rules);
        next->columns = parseColumnList(columns);
        const std::string_view seedText(seed);
        const auto [end, error] = std::from_chars(seedText.data(), seedText.data() + seedText.size(), next->settings.seed);
        if (seedText.empty() || error != std::errc() || end != seedText.data() + seedText.size())
            throw std::invalid_argument("--seed: \"" + std::string(seedText) + "\" is not a whole number 0 ... " +
                                        std::to_string(UINT64_MAX));
        next->settings.evolution.generations = generations;
        next->settings.evolution.window = window;
        next->settings.density = density;
        next->settings.numbering = next->set.family();
        checkRing(next->columns, next->settings);
        next->header = surveyHeader(rules, false, columns, next->columns, next->settings, next->set);
        survey = std::move(next);
    } catch (const std::exception& e) {
        answer = e.what();
    }
    return answer.c_str();
}

// The table's first lines, up to and with the field names.
EMSCRIPTEN_KEEPALIVE const char* kesh_survey_header() { return survey ? survey->header.c_str() : ""; }

EMSCRIPTEN_KEEPALIVE double kesh_survey_size() { return survey ? static_cast<double>(survey->set.size()) : 0; }

// The survey's column groups, a line each: name, a tab, what it holds.
EMSCRIPTEN_KEEPALIVE const char* kesh_survey_columns() {
    answer.clear();
    for (const auto& c : kesh::research::allColumns()) answer += c.name + "\t" + c.meaning + "\n";
    return answer.c_str();
}

// The type of each field of the open survey's rows (integer, number, boolean, text, list),
// ',' between, in the order of the fields.
EMSCRIPTEN_KEEPALIVE const char* kesh_survey_types() {
    using namespace kesh::research;
    answer.clear();
    if (!survey) return "";
    for (const FieldType type : rowFieldTypes(rowFields(survey->columns)))
        answer += (answer.empty() ? "" : ",") + std::string(fieldTypeName(type));
    return answer.c_str();
}

// The cells of the picture of the rule at `place` ('0' and '1', row by row): `width` cells of
// the ring over `height` generations from generation `from`; with `filtered`, the cells off
// the stretch's background, "" where it has none.
EMSCRIPTEN_KEEPALIVE const char* kesh_survey_picture(double at, int width, int height, int from, int filtered) {
    using namespace kesh::research;
    answer.clear();
    const auto place = static_cast<uint64_t>(at);
    const GalleryPicture picture{width, height, from};
    const kesh::RuleText rule = survey->set.ruleAt(place, survey->settings.seed);
    for (const uint8_t cell : filtered ? galleryFiltered(rule, place, survey->settings, picture)
                                       : galleryDiagram(rule, place, survey->settings, picture))
        answer += static_cast<char>('0' + cell);
    return answer.c_str();
}

// The CSV line of the row at `place`, with its line end; a line that begins with '!' says
// why the row could not be made.
EMSCRIPTEN_KEEPALIVE const char* kesh_survey_row(double at) {
    using namespace kesh::research;
    try {
        const auto place = static_cast<uint64_t>(at);
        const auto rule = survey->set.ruleAt(place, survey->settings.seed);
        answer = csvLine(surveyRow(rule, place, survey->set.numberAt(place), survey->columns, survey->settings,
                                   &survey->workspace));
    } catch (const std::exception& e) {
        answer = std::string("!") + e.what();
    }
    return answer.c_str();
}

}  // extern "C"
