/*
 * Reads the machine's local time through localtime_r, and parses a fixed date format into a
 * std::tm that also has its weekday and day of the year.
 */
#include "state/clock.h"

#include <cstdio>

namespace kesh {

std::tm SystemClock::localTime() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

std::optional<std::tm> parseClockText(const std::string& text) {
    int year, month, day, hour, minute, second;
    char tail;
    // The last %c catches trailing text: a well-formed time converts six fields, while 12:09:38x
    // converts seven and is refused.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &year, &month, &day, &hour, &minute,
                    &second, &tail) != 6)
        return std::nullopt;
    if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 ||
        minute > 59 || second > 60 || hour < 0 || minute < 0 || second < 0)
        return std::nullopt;
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // timegm normalises and fills the weekday without touching the time zone.
    std::tm normal = t;
    if (timegm(&normal) == static_cast<std::time_t>(-1)) return std::nullopt;
    if (normal.tm_mday != day || normal.tm_mon != month - 1) return std::nullopt;  // 31 February
    // Only these two fields come from the normalised copy, so a typed second 60 stays 60 instead
    // of rolling into the next minute.
    t.tm_wday = normal.tm_wday;
    t.tm_yday = normal.tm_yday;
    return t;
}

}  // namespace kesh
