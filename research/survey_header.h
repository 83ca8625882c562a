#pragma once
// The header of a survey table (files/survey_table.h) with its settings line made from the
// options: the same for every client (kesh survey, the hunt page), so that a table made in
// one is the table of the other. Pure.
#include <string>
#include <vector>

#include "research/field_reference.h"
#include "research/rule_set.h"
#include "research/survey_row.h"

namespace kesh::research {

// `rulesText` and `columnsText` as the user gave them; `columns` as parseColumnList made them.
std::string surveyHeader(const std::string& rulesText, bool unique, const std::string& columnsText,
                         const std::vector<std::string>& columns, const SurveySettings& settings, const RuleSet& set);

// The types of a row's fields (rowFields), as the field reference gives them.
std::vector<FieldType> rowFieldTypes(const std::vector<std::string>& fields);

}  // namespace kesh::research
