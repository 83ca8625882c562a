/*
 * Rebuilds a survey's command line as the settings line of its table and joins it with the set's
 * size and digest and the CSV line of field names; the types of those fields are looked up by name
 * in the survey's field reference.
 */
#include "research/survey_header.h"

#include <algorithm>

#include "files/survey_table.h"

namespace kesh::research {

std::string surveyHeader(const std::string& rulesText, bool unique, const std::string& columnsText,
                         const std::vector<std::string>& columns, const SurveySettings& s, const RuleSet& set) {
    std::string settings = "# kesh survey --rules " + rulesText + (unique ? " --unique" : "") + " --columns " +
                           columnsText + " --generations " + std::to_string(s.evolution.generations) + " --window " +
                           std::to_string(s.evolution.window) + " --density " + std::to_string(s.density) + " --seed " +
                           std::to_string(s.seed) + " --dn " + std::to_string(s.evolution.dn) + " --co " +
                           std::to_string(s.evolution.co);
    // Only tables with basins depend on their ring, so the others' settings read as before.
    if (std::find(columns.begin(), columns.end(), "basins") != columns.end())
        settings += " --basin-length " + std::to_string(s.basinLength);
    // Written only when it differs from RING_SIZE, so a table on the usual ring has no --ring in
    // its settings.
    if (s.ring != RING_SIZE) settings += " --ring " + std::to_string(s.ring);
    return surveyTableHeader(settings, set.size(), set.digest(), csvLine(rowFields(columns)));
}

std::vector<FieldType> rowFieldTypes(const std::vector<std::string>& fields) {
    std::vector<FieldType> types;
    for (const std::string& name : fields) {
        // A name found in no group stays text, so the result has one type for each name, in the
        // same order.
        FieldType type = FieldType::text;
        for (const auto& group : commandFields("survey").groups)
            for (const auto& field : group.fields)
                if (field.name == name) type = field.type;
        types.push_back(type);
    }
    return types;
}

}  // namespace kesh::research
