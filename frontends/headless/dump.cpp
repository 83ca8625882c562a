#include "frontends/headless/dump.h"

#include <fstream>

#include "screen/cp437.h"
#include "screen/png.h"
#include "screen/render.h"

namespace kesh {

std::string screenText(const Screen& screen) {
    std::string text;
    for (int row = 0; row < Screen::ROWS; ++row) {
        std::string line;
        size_t kept = 0;
        for (int column = 0; column < screen.columns(); ++column) {
            const uint8_t code = screen.charAt(row, column);
            appendUtf8(line, cp437ToUnicode(code));
            if (code != ' ' && code != 0) kept = line.size();
        }
        line.resize(kept);
        text += line;
        text += '\n';
    }
    return text;
}

bool writeTextDump(const std::string& path, const Screen& screen, std::string& error) {
    std::ofstream out(path, std::ios::binary);
    out << screenText(screen);
    if (!out.flush()) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool writePngDump(const std::string& path, const Screen& screen, int scale, std::string& error) {
    return writePng(path, scaleImage(renderScreen(screen), scale, scale), error);
}

}  // namespace kesh
