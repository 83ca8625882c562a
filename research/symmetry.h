#pragma once
// The symmetries of a rule: its left-right mirror, its 0/1 complement and both make rules of
// the same behaviour, the mirrored or complemented picture. A symmetry class is named by its
// least rule number (entry i as bit i), as the elementary rules' 88 classes are. Pure.
#include <cstdint>
#include <optional>

#include "state/program_state.h"

namespace kesh::research {

RuleText mirroredRule(const RuleText& rule);      // cells x-k and x+k exchanged
RuleText complementedRule(const RuleText& rule);  // 0 and 1 exchanged in cells and entries
// The families whose sets number their rules; each is closed under the symmetries.
enum class RuleFamily { None, Elementary, Totalistic, BornLive };

// The least of the rule, its mirror, its complement and its mirrored complement: by their
// numbers in `family` when the rule is of it (a born/live rule's least 512-entry number need not
// be its least born + 512 × live), by their 512-entry rule numbers otherwise.
RuleText canonicalRule(const RuleText& rule, RuleFamily family = RuleFamily::None);
// a < b as rule numbers.
bool ruleNumberLess(const RuleText& a, const RuleText& b);
// The rule's number in the family (elementary 0 ... 255, totalistic 0 ... 1023, born/live
// born + 512 × live), or nothing when the rule is not of the family.
std::optional<uint64_t> familyNumber(const RuleText& rule, RuleFamily family);

}  // namespace kesh::research
