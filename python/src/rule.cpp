/*
 * Makes a rule's step form and its count-only flag at construction and leaves the packed form,
 * which copies of a Rule share, until it is first needed.
 */
#include "python/src/rule.h"

#include "research/sliced_step.h"

namespace kesh::python {

Rule::Rule(const Entries& entries)
    : entries_(entries), step_(std::make_shared<const StepRule>(stepRuleFor(entries))),
      bornLive_(research::slicedRuleOf(entries).has_value()),
      packed_(std::make_shared<Packed>()) {}

const research::PackedRule& Rule::packed() const {
    std::call_once(packed_->made, [this] { packed_->rule = research::packedRuleOf(entries_); });
    return packed_->rule;
}

}  // namespace kesh::python
