#include "frontends/window/screenshot_name.h"

#include "state/clock.h"

namespace kesh {

std::string screenshotName(const std::tm& time, const std::function<bool(const std::string&)>& taken) {
    char stamp[64];
    if (std::strftime(stamp, sizeof stamp, FILE_NAME_TIME, &time) == 0) stamp[0] = 0;
    const std::string stem = std::string("kesh-") + stamp;
    std::string name = stem + ".png";
    for (int k = 2; taken(name) && k < 1000; ++k) name = stem + "-" + std::to_string(k) + ".png";
    return name;
}

}  // namespace kesh
