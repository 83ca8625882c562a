#pragma once
// How many threads the machine really gives this process: the CPUs of its affinity mask (taskset,
// a container's cpuset), fewer where a cgroup CPU quota caps the time it may use.
#include <optional>
#include <string_view>

namespace kesh::research {

// The threads of "every core": the CPUs the calling thread may run on, capped by the cgroup CPU
// quota where one is set; at least 1.
int everyCore();

// The whole CPUs a cgroup quota allows, rounded up: cgroup v2's cpu.max ("QUOTA PERIOD", "max
// PERIOD"), or v1's cfs_quota_us and cfs_period_us joined by a space. None for no limit or an
// unreadable text.
std::optional<int> quotaCpus(std::string_view quotaAndPeriod);

}  // namespace kesh::research
