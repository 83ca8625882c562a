#pragma once
#include <ctime>
#include <string>

namespace kesh {

// "kesh-YYYYMMDD-HHMMSS", dated as the saved files are: a screenshot's name before its
// number and ".png" (files/atomic_file.h, writeNumberedNewFile).
std::string screenshotStem(const std::tm& time);

}  // namespace kesh
