#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kesh {

// A console font in PSF format (version 1 or 2, optionally gzip-compressed).
struct PsfFont {
    int width = 0;
    int height = 0;
    int bytesPerGlyph = 0;
    std::vector<uint8_t> glyphs;             // glyphCount * bytesPerGlyph
    std::map<char32_t, int> glyphOfCodePoint;  // from the font's Unicode table, if it has one

    int glyphCount() const { return bytesPerGlyph ? static_cast<int>(glyphs.size()) / bytesPerGlyph : 0; }
    const uint8_t* glyph(int index) const { return &glyphs[static_cast<size_t>(index) * bytesPerGlyph]; }
};

// Parses the bytes of a font file; nullopt with a reason in `error` when they are not one.
std::optional<PsfFont> parsePsf(const std::vector<uint8_t>& bytes, std::string& error);
// Reads and parses a font file, gzip-compressed or not.
std::optional<PsfFont> readPsfFile(const std::string& path, std::string& error);

}  // namespace kesh
