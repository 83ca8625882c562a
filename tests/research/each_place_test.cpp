#include "research/each_place.h"
#include "research/worker_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <system_error>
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

// A machine that gives fewer threads than asked runs the work on those it gives; one that gives
// none is an error, not work silently left undone.
TEST(WorkerThreads, RunsOnTheThreadsThatStartAndRefusesWhenNoneDoes) {
    for (int given : {1, 3}) {
        int starts = 0;
        auto starter = [&](std::function<void()> body) {
            if (++starts > given) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            return std::thread(std::move(body));
        };
        std::atomic<int> ran{0};
        WorkerThreads pool;
        pool.start(8, [&] { ++ran; }, starter);
        pool.finish();
        EXPECT_EQ(pool.started(), given);
        EXPECT_EQ(ran, given);
    }
    WorkerThreads none;
    auto refuse = [](std::function<void()>) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    };
    EXPECT_THROW(none.start(4, [] {}, refuse), std::system_error);
}

}  // namespace
}  // namespace kesh::research
