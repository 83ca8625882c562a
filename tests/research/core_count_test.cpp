#include "research/core_count.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <thread>

namespace kesh::research {
namespace {

TEST(CoreCount, QuotaIsRoundedUpToWholeCpus) {
    const struct {
        const char* text;
        std::optional<int> cpus;
    } cases[] = {
        {"200000 100000", 2}, {"150000 100000", 2}, {"50000 100000", 1}, {"100000 100000", 1},
        {"max 100000", std::nullopt}, {"-1 100000", std::nullopt},  // v2 and v1 without a limit
        {"", std::nullopt}, {" ", std::nullopt}, {"100000", std::nullopt}, {"0 100000", std::nullopt},
        {"100000 0", std::nullopt}, {"12x 100000", std::nullopt}, {"100000 100000 5", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(quotaCpus(c.text), c.cpus) << '"' << c.text << '"';
}

// A thread pinned to one CPU (as under taskset -c N) counts one core, whatever the machine has.
TEST(CoreCount, EveryCoreFollowsTheAffinityMask) {
    int seen = 0;
    std::thread pinned([&] {
        cpu_set_t all, one;
        ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &all)) {
                CPU_SET(cpu, &one);
                break;
            }
        ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
        seen = everyCore();
    });
    pinned.join();
    EXPECT_EQ(seen, 1);
    EXPECT_GE(everyCore(), 1);
}

}  // namespace
}  // namespace kesh::research
