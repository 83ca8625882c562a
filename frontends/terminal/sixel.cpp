#include "frontends/terminal/sixel.h"

#include <algorithm>
#include <array>

#include "screen/render.h"

namespace kesh {

namespace {

void appendRun(std::string& out, char sixel, int count) {
    // Runs of four or more are cheaper as "!count".
    if (count >= 4)
        out += '!' + std::to_string(count) + sixel;
    else
        out.append(static_cast<size_t>(count), sixel);
}

}  // namespace

std::string sixelImage(const Screen& screen, int scale) {
    scale = std::max(scale, 1);
    const int width = Screen::PIXEL_COLUMNS * scale, height = Screen::PIXEL_ROWS * scale;
    // Pixel aspect 1:1, background left as drawn, then the size.
    std::string out = "\x1bP0;1;0q\"1;1;" + std::to_string(width) + ';' + std::to_string(height);
    for (int c = 0; c < 4; ++c) {
        const Rgb rgb = graphicsColour(screen.palette(), c);
        auto percent = [](uint8_t v) { return std::to_string((v * 100 + 127) / 255); };
        out += '#' + std::to_string(c) + ";2;" + percent(rgb.r) + ';' + percent(rgb.g) + ';' + percent(rgb.b);
    }
    std::array<std::string, 4> bits;
    for (int band = 0; band < height; band += 6) {
        if (band > 0) out += '-';  // down to the next band
        // The six-pixel-high column bits of each colour across the band.
        for (auto& row : bits) row.assign(static_cast<size_t>(width), 0);
        for (int dy = 0; dy < 6 && band + dy < height; ++dy) {
            const int y = (band + dy) / scale;
            for (int x = 0; x < width; ++x) bits[screen.pixel(y, x / scale) & 3][x] |= static_cast<char>(1 << dy);
        }
        bool firstColour = true;
        for (int c = 0; c < 4; ++c) {
            const std::string& row = bits[c];
            if (std::all_of(row.begin(), row.end(), [](char b) { return b == 0; })) continue;
            if (!firstColour) out += '$';  // back to the band's left edge for the next colour
            firstColour = false;
            out += '#' + std::to_string(c);
            // Trailing empty columns need not be sent.
            int end = width;
            while (end > 0 && row[end - 1] == 0) --end;
            for (int x = 0; x < end;) {
                int run = 1;
                while (x + run < end && row[x + run] == row[x]) ++run;
                appendRun(out, static_cast<char>(63 + row[x]), run);
                x += run;
            }
        }
    }
    out += "\x1b\\";
    return out;
}

int sixelScale(int pixelWidth, int pixelHeight, int rows) {
    if (pixelWidth <= 0 || pixelHeight <= 0 || rows <= 1) return 1;
    const int usableHeight = pixelHeight - pixelHeight / rows;
    return std::max(1, std::min(pixelWidth / Screen::PIXEL_COLUMNS, usableHeight / Screen::PIXEL_ROWS));
}

}  // namespace kesh
