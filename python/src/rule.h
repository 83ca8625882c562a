#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

#include "evolve/step_rule.h"
#include "evolve/packed_step.h"
#include "state/program_state.h"

namespace kesh::python {

using Entries = std::array<uint8_t, RULE_SIZE>;

// A rule as the module holds it: its 512 entries (0 or 1) and the step forms the kernels read,
// made once, so a rule is never rebuilt per call and can be shared by any number of threads.
class Rule {
public:
    explicit Rule(const Entries& entries);
    const Entries& entries() const { return entries_; }
    const StepRule& step() const { return *step_; }
    // True when the next state depends only on the cell and how many neighbours are 1.
    bool bornLive() const { return bornLive_; }
    // The packed form the word steps read, made at its first use (from any thread).
    const PackedRule& packed() const;
    bool operator==(const Rule& other) const { return entries_ == other.entries_; }

private:
    struct Packed {
        std::once_flag made;
        PackedRule rule;
    };
    Entries entries_;
    std::shared_ptr<const StepRule> step_;
    bool bornLive_;
    std::shared_ptr<Packed> packed_;
};

}  // namespace kesh::python
