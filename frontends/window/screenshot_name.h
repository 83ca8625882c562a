#pragma once
#include <ctime>
#include <functional>
#include <string>

namespace kesh {

// "kesh-YYYYMMDD-HHMMSS.png", dated as the saved files are, with "-2", "-3" ... before ".png"
// while `taken` says the name is in use (two screenshots within one second).
std::string screenshotName(const std::tm& time, const std::function<bool(const std::string&)>& taken);

}  // namespace kesh
