#include "research/each_place.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kesh::research {
namespace {

constexpr auto SOON = std::chrono::milliseconds(1);

TEST(EachPlace, EveryPlaceOnceWhateverTheThreads) {
    for (int threads : {1, 3, 64}) {
        std::vector<std::atomic<int>> seen(20);
        std::atomic<bool> stop{false};
        EXPECT_EQ(forEachPlace(seen.size(), threads, [&](uint64_t place) { ++seen[place]; }, stop, {}, SOON), 20u);
        for (const auto& times : seen) EXPECT_EQ(times, 1);
    }
    std::atomic<bool> stop{false};
    EXPECT_EQ(forEachPlace(0, 4, [](uint64_t) { FAIL(); }, stop, {}, SOON), 0u);
}

// A stop, from the waiting thread or from a task that throws, lets no new task begin.
TEST(EachPlace, AStopOrAFailureEndsTheWorkEarly) {
    // Places from 100 on wait for the stop, which comes once the first 100 are done: only the
    // one or two under way then are finished.
    std::atomic<bool> stop{false};
    std::atomic<int> begun{0};
    const uint64_t done = forEachPlace(
        1000000, 2,
        [&](uint64_t place) {
            ++begun;
            while (place >= 100 && !stop) std::this_thread::yield();
        },
        stop, [&](uint64_t made) { stop = stop || made >= 100; }, SOON);
    EXPECT_GE(done, 101u);
    EXPECT_LE(done, 102u);
    EXPECT_EQ(static_cast<uint64_t>(begun), done);

    stop = false;
    begun = 0;
    EXPECT_THROW(forEachPlace(1000000, 4, [&](uint64_t place) {
        ++begun;
        if (place == 10) throw std::runtime_error("no room");
    }, stop, {}, SOON), std::runtime_error);
    EXPECT_TRUE(stop);
    EXPECT_LT(begun, 1000000);
}

}  // namespace
}  // namespace kesh::research
