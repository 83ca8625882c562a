/*
 * Turns a screen into UTF-8 text or a PNG completely in memory, then hands the bytes to
 * writeWhole, which turns a FormatError into false and a message.
 */
#include "frontends/headless/dump.h"

#include "files/atomic_file.h"
#include "files/format_error.h"
#include "files/png_writer.h"
#include "screen/cp437.h"
#include "screen/render.h"

namespace kesh {

std::string screenText(const Screen& screen) {
    std::string text;
    for (int row = 0; row < Screen::ROWS; ++row) {
        std::string line;
        // Length in bytes, not columns, up to the last cell that is neither blank nor 0: 'A', a
        // full block (three bytes in UTF-8) and a blank give 4. The resize below cuts the rest, so
        // an empty row becomes an empty line.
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

namespace {

// Whole or not at all: the earlier dump of the name stays until the new one is complete.
bool writeWhole(const std::string& path, const std::string& bytes, std::string& error) {
    try {
        writeTextFileAtomically(path, bytes);
        return true;
    } catch (const FormatError& e) {
        error = e.what();
        return false;
    }
}

}  // namespace

bool writeTextDump(const std::string& path, const Screen& screen, std::string& error) {
    return writeWhole(path, screenText(screen), error);
}

bool writePngDump(const std::string& path, const Screen& screen, int scale, std::string& error) {
    std::string bytes;
    const RgbImage image = scaleImage(renderScreen(screen), scale, scale);
    // The && keeps a failed encoding from replacing an earlier picture of that name.
    return encodeRgbPng(image.pixels.data(), image.width, image.height, bytes, error) && writeWhole(path, bytes, error);
}

}  // namespace kesh
