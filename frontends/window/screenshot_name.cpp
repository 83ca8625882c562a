#include "frontends/window/screenshot_name.h"

#include <cstdio>

namespace kesh {

std::string screenshotName(const std::tm& time, const std::function<bool(const std::string&)>& taken) {
    char stem[64];
    std::snprintf(stem, sizeof stem, "kesh-%04d-%02d-%02d-%02d%02d%02d", time.tm_year + 1900, time.tm_mon + 1,
                  time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec);
    std::string name = std::string(stem) + ".png";
    for (int k = 2; taken(name) && k < 1000; ++k) name = std::string(stem) + "-" + std::to_string(k) + ".png";
    return name;
}

}  // namespace kesh
