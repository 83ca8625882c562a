#pragma once
// A survey over a range of places of a rule set, rows computed on many threads and handed
// over in place order, whatever thread finished first. Pure: no screen, no keyboard.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "research/core_count.h"
#include "research/rule_set.h"
#include "research/survey_row.h"

namespace kesh::research {

// The most threads a survey or any other batch work takes, whoever asks.
constexpr int MAX_THREADS = 1024;

struct SurveyJob {
    const RuleSet* rules = nullptr;
    std::vector<std::string> columns;
    SurveySettings settings;
    uint64_t first = 0;  // places first ... last - 1
    uint64_t last = 0;
    int threads = 1;
};

// The memory the job's threads hold at once beyond their rows (the basins column's walk on
// each): "" when the machine has that much available, else what is needed and what is free.
std::string memoryShortfall(const SurveyJob& job);

// The places of shard k of n (1 <= k <= n) of a set of `size`: a contiguous run, so that
// the shards' tables concatenated in order are the whole table.
void shardRange(uint64_t size, int k, int n, uint64_t& first, uint64_t& last);

// Runs the job. `write` gets each row's CSV line in place order; `progress` the rows done
// (called from the calling thread, also every fraction of a second without a new row).
// Once `stop` is set no new row is begun; the rows under way are finished, and written up to
// the first place not made, so that what is written is one unbroken run from `first`.
// Returns the number of rows written.
uint64_t runSurvey(const SurveyJob& job, const std::function<void(uint64_t place, const std::string& line)>& write,
                   const std::function<void(uint64_t done)>& progress, const std::atomic<bool>& stop);

}  // namespace kesh::research
