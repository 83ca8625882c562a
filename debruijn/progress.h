#pragma once
// How the long kernels report how far they are and learn that they are to stop.
#include <cstdint>

namespace kesh::debruijn {

// How a bounded computation ended: it finished, it was asked to stop, or it met one of its
// bounds of size or work and says so instead of guessing.
enum class Outcome { complete, stopped, boundReached };

// As the records and tables write it.
constexpr const char* outcomeText(Outcome outcome) {
    switch (outcome) {
    case Outcome::complete: return "complete";
    case Outcome::stopped: return "stopped";
    case Outcome::boundReached: return "bound reached";
    }
    return "";
}

class Progress {
public:
    virtual ~Progress() = default;
    // The work done so far out of `total` (in the caller's units); false asks it to stop.
    virtual bool proceed(uint64_t done, uint64_t total) = 0;
};

// Never stops and shows nothing: for tests and batch use.
class NoProgress final : public Progress {
public:
    bool proceed(uint64_t, uint64_t) override { return true; }
};

// Counts units of work and asks its Progress only every `interval` units, so that the check
// costs next to nothing in an inner loop.
class WorkMeter {
public:
    WorkMeter(Progress& progress, uint64_t total, uint64_t interval)
        : progress_(progress), total_(total), interval_(interval), next_(interval) {}

    // Adds `units` of work; false once the work is to stop.
    bool add(uint64_t units = 1) {
        done_ += units;
        if (done_ < next_ || stopped_) return !stopped_;
        next_ = done_ + interval_;
        stopped_ = !progress_.proceed(done_, total_);
        return !stopped_;
    }
    bool stopped() const { return stopped_; }
    // For work whose size is only known as it goes.
    void setTotal(uint64_t total) { total_ = total; }

private:
    Progress& progress_;
    uint64_t total_;
    uint64_t interval_;
    uint64_t next_;
    uint64_t done_ = 0;
    bool stopped_ = false;
};

}  // namespace kesh::debruijn
