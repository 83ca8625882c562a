/*
 * Derives a rule's step forms from its entries, delaying the packed one to first use.
 */
#include "python/src/rule.h"

#include "evolve/sliced_step.h"

namespace kesh::python {

Rule::Rule(const Entries& entries)
    : entries_(entries), step_(std::make_shared<const StepRule>(stepRuleFor(entries))),
      bornLive_(slicedRuleOf(entries).has_value()),
      packed_(std::make_shared<Packed>()) {}

const PackedRule& Rule::packed() const {
    // Copies of a Rule share packed_, so one call serves them all.
    std::call_once(packed_->made, [this] { packed_->rule = packedRuleOf(entries_); });
    return packed_->rule;
}

}  // namespace kesh::python
