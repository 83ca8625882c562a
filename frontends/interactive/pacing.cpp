#include "frontends/interactive/pacing.h"

namespace kesh {

std::string DisplayPace::label() const {
    const PaceSetting& s = setting();
    if (s.rows == 0) return "pace: full speed";
    std::string text = "pace: " + std::to_string(s.rows) + (s.rows == 1 ? " row" : " rows");
    if (s.frames == 1) return text + " a frame";
    return text + " every " + std::to_string(s.frames) + " frames";
}

std::optional<SteadyTime> DisplayPace::rowFinished(SteadyTime now) {
    const PaceSetting& s = setting();
    if (s.rows == 0) return std::nullopt;
    if (++rows_ < s.rows) return std::nullopt;
    rows_ = 0;
    const auto period = FRAME * s.frames;
    // A display that starts after a pause, or rows slower than the pace, count from now.
    if (!shown_ || *shown_ + period < now)
        shown_ = now;
    else
        shown_ = *shown_ + period;
    return shown_;
}

}  // namespace kesh
