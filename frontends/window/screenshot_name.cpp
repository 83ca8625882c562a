/*
 * Builds a screenshot's name stem from a time; a stamp that cannot be formatted becomes empty.
 */
#include "frontends/window/screenshot_name.h"

#include "state/clock.h"

namespace kesh {

std::string screenshotStem(const std::tm& time) {
    char stamp[64];
    if (std::strftime(stamp, sizeof stamp, FILE_NAME_TIME, &time) == 0) stamp[0] = 0;
    return std::string("kesh-") + stamp;
}

}  // namespace kesh
