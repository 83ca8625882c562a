#pragma once
#include <string>

#include "screen/screen.h"

namespace kesh {

// The character grid as 25 lines of UTF-8 (80 columns in text mode, 40 in graphics mode),
// trailing blanks trimmed.
std::string screenText(const Screen& screen);

bool writeTextDump(const std::string& path, const Screen& screen, std::string& error);
bool writePngDump(const std::string& path, const Screen& screen, int scale, std::string& error);

}  // namespace kesh
