#include "research/core_count.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace kesh::research {

namespace {

int affinityCpus() {
    // Sets larger than the default cpu_set_t (machines past 1024 CPUs) need a bigger mask.
    for (int size = 1024; size <= (1 << 16); size *= 4) {
        cpu_set_t* set = CPU_ALLOC(size);
        if (!set) break;
        const size_t bytes = CPU_ALLOC_SIZE(size);
        CPU_ZERO_S(bytes, set);
        const bool read = sched_getaffinity(0, bytes, set) == 0;
        const int count = read ? CPU_COUNT_S(bytes, set) : 0;
        CPU_FREE(set);
        if (read) return count;
        if (errno != EINVAL) break;
    }
    return static_cast<int>(std::thread::hardware_concurrency());
}

std::string firstLine(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// This process's cgroup paths: the v2 one ("0::/PATH") and the v1 cpu controller's.
void ownCgroups(std::string& unified, std::string& cpuV1) {
    std::ifstream file("/proc/self/cgroup");
    for (std::string line; std::getline(file, line);) {
        const auto first = line.find(':'), second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        const std::string controllers = line.substr(first + 1, second - first - 1), path = line.substr(second + 1);
        if (line.compare(0, first, "0") == 0 && controllers.empty()) unified = path;
        std::stringstream names(controllers);
        for (std::string name; std::getline(names, name, ',');)
            if (name == "cpu") cpuV1 = path;
    }
}

// The tightest quota on the way from the cgroup up to the root of the hierarchy mounted at
// `mount`: a parent's limit holds for its children. Inside a cgroup namespace the path may not
// exist under the mount, whose root is then the process's own cgroup.
std::optional<int> tightestQuota(const std::string& mount, std::string path, bool v2) {
    std::optional<int> tightest;
    for (;;) {
        const std::string folder = mount + (path == "/" ? "" : path);
        const std::string text = v2 ? firstLine(folder + "/cpu.max")
                                    : firstLine(folder + "/cpu.cfs_quota_us") + " " + firstLine(folder + "/cpu.cfs_period_us");
        if (const auto cpus = quotaCpus(text)) tightest = std::min(tightest.value_or(*cpus), *cpus);
        if (path.empty() || path == "/") return tightest;
        const auto slash = path.rfind('/');
        path = slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
    }
}

std::optional<int> cgroupCpus() {
    std::string unified, cpuV1;
    ownCgroups(unified, cpuV1);
    std::optional<int> cpus;
    const auto take = [&](std::optional<int> found) {
        if (found) cpus = std::min(cpus.value_or(*found), *found);
    };
    if (!unified.empty()) take(tightestQuota("/sys/fs/cgroup", unified, true));
    if (!cpuV1.empty())
        for (const char* mount : {"/sys/fs/cgroup/cpu", "/sys/fs/cgroup/cpu,cpuacct"}) take(tightestQuota(mount, cpuV1, false));
    return cpus;
}

}  // namespace

std::optional<int> quotaCpus(std::string_view text) {
    const auto space = text.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    long long quota = 0, period = 0;
    const std::string_view quotaText = text.substr(0, space), periodText = text.substr(space + 1);
    if (std::from_chars(quotaText.data(), quotaText.data() + quotaText.size(), quota).ptr != quotaText.data() + quotaText.size() ||
        std::from_chars(periodText.data(), periodText.data() + periodText.size(), period).ptr !=
            periodText.data() + periodText.size())
        return std::nullopt;  // "max", v1's -1 and unreadable files: no limit
    if (quota <= 0 || period <= 0) return std::nullopt;
    return static_cast<int>(std::min<long long>((quota + period - 1) / period, 1 << 20));
}

int everyCore() {
    int cores = affinityCpus();
    if (const auto quota = cgroupCpus()) cores = std::min(cores, *quota);
    return std::max(1, cores);
}

}  // namespace kesh::research
