// libFuzzer over the survey's own argument readers: the rule set and the column list (the
// first line of an input is a set, the rest a column list). A first line "file:" makes the
// rest the contents of a rule list instead.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "files/format_error.h"
#include "research/rule_set.h"
#include "research/survey_row.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t end = input.find('\n');
    const std::string set = input.substr(0, end);
    const std::string columns = end == std::string::npos ? "" : input.substr(end + 1);
    if (set == "file:") {
        try {
            for (const kesh::RuleText& rule : kesh::research::parseRuleList(columns, "fuzz"))
                for (const char c : rule)
                    if (c != '0' && c != '1') __builtin_trap();
        } catch (const kesh::FormatError&) {
        }
        return 0;
    }
    if (set.rfind("file:", 0) != 0) {
        try {
            const kesh::research::RuleSet rules = kesh::research::RuleSet::parse(set);
            if (rules.size() == 0) __builtin_trap();
            (void)rules.ruleAt(0, 1);
            (void)rules.ruleAt(rules.size() - 1, 1);
        } catch (const kesh::research::RuleSetError&) {
        }
    }
    try {
        const auto names = kesh::research::parseColumnList(columns);
        (void)kesh::research::rowFields(names);
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
