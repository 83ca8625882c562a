// Rule texts and rule files as they come: either a rule or a FormatError, never a crash.
#include <cstdint>
#include <string_view>

#include "files/rule_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const bool asFile : {false, true}) {
        try {
            const kesh::RuleSpec rule = asFile ? kesh::parseRuleFile(input, "fuzz") : kesh::parseRuleText(input, "fuzz");
            // What was read writes out and reads back the same.
            const kesh::RuleSpec back = kesh::parseRuleFile(kesh::formatRuleFile(rule.ruleText, rule.ruleMask ? &*rule.ruleMask : nullptr), "again");
            if (back.ruleText != rule.ruleText || back.ruleMask != rule.ruleMask) __builtin_trap();
        } catch (const kesh::FormatError&) {
        }
    }
    return 0;
}
