#pragma once
#include <ctime>
#include <optional>
#include <string>

namespace kesh {

// Where the date line gets its time from; tests and scripted runs fix it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::tm localTime() = 0;
};

class SystemClock final : public Clock {
public:
    std::tm localTime() override;
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(const std::tm& time) : time_(time) {}
    std::tm localTime() override { return time_; }

private:
    std::tm time_;
};

// The time in the name of every file KESH names itself (strftime): kesh-20261225-120938.rule,
// kesh-20261225-120938.png.
constexpr const char* FILE_NAME_TIME = "%Y%m%d-%H%M%S";

// "YYYY-MM-DD HH:MM:SS" with the weekday filled in; nullopt when malformed.
std::optional<std::tm> parseClockText(const std::string& text);

}  // namespace kesh
