#pragma once
// Independent work over places 0 ... count-1 (rules of a set, rows of a table) spread over
// threads, for results that land in a slot of their own and need no order. Pure: no screen,
// no keyboard.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

namespace kesh::research {

// Runs task(place) for every place on up to `threads` threads, while the calling thread calls
// `meanwhile(done)` every `interval` (to show progress, or to look for a signal and set
// `stop`). Once `stop` is set no new task begins; tasks under way may look at it too. A task
// that throws sets `stop`, and the first exception is rethrown once every thread has ended.
// Returns how many tasks ended.
uint64_t forEachPlace(uint64_t count, int threads, const std::function<void(uint64_t place)>& task,
                      std::atomic<bool>& stop, const std::function<void(uint64_t done)>& meanwhile,
                      std::chrono::milliseconds interval);

}  // namespace kesh::research
