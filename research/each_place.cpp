/*
 * Worker threads draw places from one shared counter, so each place is taken once, while the
 * calling thread waits for the pool and reports progress.
 */
#include "research/each_place.h"

#include <algorithm>

#include "research/worker_threads.h"

namespace kesh::research {

uint64_t forEachPlace(uint64_t count, int threads, const std::function<void(uint64_t)>& task, std::atomic<bool>& stop,
                      const std::function<void(uint64_t)>& meanwhile, std::chrono::milliseconds interval) {
    std::atomic<uint64_t> next{0}, done{0};
    auto work = [&] {
        try {
            // The count rises in the loop's own step, after the task has returned, so a task that
            // threw is not counted.
            for (uint64_t place; !stop.load(std::memory_order_relaxed) && (place = next.fetch_add(1)) < count; ++done)
                task(place);
        } catch (...) {
            stop = true;
            throw;
        }
    };
    WorkerThreads pool;
    pool.start(static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(std::max(1, threads)), std::max<uint64_t>(count, 1))),
               work);
    std::unique_lock lock(pool.mutex());
    while (!pool.wait(lock, interval, {})) {
        // The pool's mutex is not held while the callback runs.
        lock.unlock();
        if (meanwhile) meanwhile(done);
        lock.lock();
    }
    lock.unlock();
    pool.finish();
    return done;
}

}  // namespace kesh::research
