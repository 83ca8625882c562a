/*
 * Hands out the numbers 0 to count - 1 to a pool of threads through one shared atomic counter,
 * while the calling thread sleeps on a condition variable and wakes at each interval to report.
 * The mutex guards the number of live threads and the first exception.
 */
#include "research/each_place.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace kesh::research {

uint64_t forEachPlace(uint64_t count, int threads, const std::function<void(uint64_t)>& task, std::atomic<bool>& stop,
                      const std::function<void(uint64_t)>& meanwhile, std::chrono::milliseconds interval) {
    std::atomic<uint64_t> next{0}, done{0};
    std::mutex mutex;
    std::condition_variable ended;
    int running = 0;
    std::exception_ptr failure;

    auto work = [&] {
        try {
            // done rises only after task returns, so a place whose task threw is not counted.
            for (uint64_t place; !stop.load(std::memory_order_relaxed) && (place = next.fetch_add(1)) < count; ++done)
                task(place);
        } catch (...) {
            std::lock_guard lock(mutex);
            if (!failure) failure = std::current_exception();
            stop = true;
        }
        std::lock_guard lock(mutex);
        --running;
        ended.notify_all();
    };

    const auto workers = static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(std::max(1, threads)), std::max<uint64_t>(count, 1)));
    std::vector<std::thread> pool;
    pool.reserve(static_cast<size_t>(workers));
    // Held while the threads start, so a worker that finishes at once waits at its own lock and
    // cannot lower running before it has been counted.
    std::unique_lock lock(mutex);
    try {
        for (int t = 0; t < workers; ++t) {
            pool.emplace_back(work);
            ++running;
        }
    } catch (const std::system_error&) {
        if (pool.empty()) throw;  // not one thread: nothing would run the tasks
    }
    while (!ended.wait_for(lock, interval, [&] { return running == 0; })) {
        lock.unlock();
        // Called unlocked, so that workers can end while it runs.
        if (meanwhile) meanwhile(done);
        lock.lock();
    }
    lock.unlock();
    for (std::thread& thread : pool) thread.join();
    if (failure) std::rethrow_exception(failure);
    return done;
}

}  // namespace kesh::research
