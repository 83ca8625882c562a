#pragma once
// The values of the survey's columns of behaviour and symmetry: input entropy, damage,
// compressibility, period, class and the canonical rule of the symmetry class (their fields
// are in field_reference.cpp). Pure.
#include <string>
#include <vector>

#include "research/behaviour.h"
#include "research/survey_row.h"

namespace kesh::research {

// The measures the columns need (none for columns of other kinds).
BehaviourParts behaviourPartsFor(const std::vector<std::string>& columns);
bool anyBehaviour(const BehaviourParts& parts);

// The line of the rule at `place` on the settings' ring: placeLine's draws, one a cell.
BitRing placeRing(const SurveySettings& settings, uint64_t place);
// The seed of the place's few-cell damage: the line's seed hashed once more.
uint64_t damageSeed(const SurveySettings& settings, uint64_t place);

// The columns of behaviour and symmetry, as surveyColumn finds them.
const std::vector<SurveyColumn>& behaviourColumns();

}  // namespace kesh::research
