#pragma once
// Rules as text (see docs/rule-file.md). Pure: no screen, no program state.
//
// A rule text is one of: 512 digits '0'/'1' (entry i first), 128 hex digits (the rule number,
// entry 511 in the highest bit of the first digit), a born/live pair (B3/S23, or S-104,150 as
// the menu shows it), a totalistic number (T-992), a stored rule (#1 ... #4), or an elementary
// rule embedded in the three middle cells (E110).
#include <optional>
#include <string>
#include <string_view>

#include "files/format_error.h"
#include "rules/rule_conversions.h"

namespace kesh {

struct RuleSpec {
    RuleDigits ruleText{};
    // The short forms that describe ruleText: given, or read off the digits when they have them.
    std::optional<BornLiveRows> bornLive;
    std::optional<TotalDigits> totalRule;
    int storedRule = 0;  // 1 ... 4 when given as #k, else 0
    // Per entry ' ' free or a fixed mark; only when a file gives one.
    std::optional<RuleDigits> ruleMask;
};

// Throws FormatError naming `source` (line 0) when the text is no rule.
RuleSpec parseRuleText(std::string_view text, const std::string& source);
// The rule, or nullopt when the text is none.
std::optional<RuleSpec> tryRuleText(std::string_view text);
// The content of a rule file (versioned, or one rule text alone); `source` names it in errors.
RuleSpec parseRuleFile(std::string_view content, const std::string& source);
RuleSpec readRuleFile(const std::string& path);
// A command-line argument: a rule text if it is one, else the name of a rule file.
RuleSpec loadRuleArgument(const std::string& argument, const std::string& option);

// 128 hex digits, lower case, most significant first.
std::string ruleToHex(const RuleDigits& ruleText);
std::string ruleToDigits(const RuleDigits& ruleText);
// The shortest born/live or totalistic text of the rule, or "" when it has neither form.
std::string ruleShortText(const RuleDigits& ruleText);
// The rule's name in the shortest form it has: E110 (elementary), else T-992, else B3/S23;
// "" when it has none of them. Never #1 ... #4: a table's reader takes '#' for a comment.
std::string ruleName(const RuleDigits& ruleText);

// Mask text: '.' for a free entry, the mark itself for a fixed one.
std::string maskToText(const RuleDigits& ruleMask);
// Throws FormatError (source, line) unless 512 characters of '.', '+', '0' and '1'.
RuleDigits maskFromText(std::string_view text, const std::string& source, int line);

std::string formatRuleFile(const RuleDigits& ruleText, const RuleDigits* ruleMask);
void writeRuleFile(const std::string& path, const RuleDigits& ruleText, const RuleDigits* ruleMask);

}  // namespace kesh
