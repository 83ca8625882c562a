#include "python/src/rule.h"

namespace kesh::python {

Rule::Rule(const Entries& entries)
    : entries_(entries), step_(std::make_shared<const StepRule>(stepRuleFor(entries))) {}

}  // namespace kesh::python
