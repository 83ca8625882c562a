/*
 * Reads console fonts in PSF version 1 or 2 into one common structure. A file is loaded whole
 * through zlib, the magic bytes choose the parser, and the parser checks the sizes in the header
 * before it copies the glyphs. An optional Unicode table then fills the map from code points to
 * glyph numbers. Failures come back as nullopt with a reason, to which the file reader adds the
 * path.
 */
#include "screen/psf.h"

#include <zlib.h>

namespace kesh {

namespace {

// Little-endian: bytes 20 01 00 00 in hex give 0x120. The caller makes sure that four bytes are
// there. The top byte is widened to unsigned before its shift, since a value of 0x80 or more would
// not fit in an int.
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Decodes one UTF-8 sequence at `at`; advances it. Returns nullopt on a malformed byte.
std::optional<char32_t> decodeUtf8(const std::vector<uint8_t>& b, size_t& at, size_t end) {
    const uint8_t lead = b[at++];
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) return lead;
    // The lead byte tells how many bytes follow and gives the top bits; each further byte adds
    // six. E2 94 80 starts with 2, becomes 0x94, then 0x2500.
    if ((lead & 0xE0) == 0xC0) extra = 1, cp = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0) extra = 2, cp = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0) extra = 3, cp = lead & 0x07;
    else return std::nullopt;
    for (int k = 0; k < extra; ++k) {
        if (at >= end || (b[at] & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (b[at++] & 0x3F);
    }
    return cp;
}

// Needs the four header bytes, which parsePsf has checked. Glyphs are always 8 pixels wide, one
// byte per row, so the height is also the glyph's size in bytes.
std::optional<PsfFont> parsePsf1(const std::vector<uint8_t>& b, std::string& error) {
    const uint8_t mode = b[2];
    PsfFont font;
    font.width = 8;
    font.height = b[3];
    font.bytesPerGlyph = b[3];
    const size_t count = (mode & 0x01) ? 512 : 256;
    const size_t size = count * font.bytesPerGlyph;
    if (font.bytesPerGlyph == 0 || b.size() < 4 + size) {
        error = "truncated PSF1 font";
        return std::nullopt;
    }
    font.glyphs.assign(b.begin() + 4, b.begin() + 4 + static_cast<long>(size));
    if (mode & 0x02) {  // Unicode table: per glyph, 16-bit code points up to 0xFFFF
        size_t at = 4 + size;
        for (size_t g = 0; g < count && at + 1 < b.size(); ++g) {
            // Once a sequence opens, the rest of this glyph's entries are skipped, because the map
            // holds single code points only. emplace keeps the first glyph that claims a code
            // point. A table that stops early is accepted as far as it goes.
            bool inSequence = false;
            while (at + 1 < b.size()) {
                const uint16_t u = static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
                at += 2;
                if (u == 0xFFFF) break;
                if (u == 0xFFFE) inSequence = true;
                else if (!inSequence) font.glyphOfCodePoint.emplace(u, static_cast<int>(g));
            }
        }
    }
    return font;
}

std::optional<PsfFont> parsePsf2(const std::vector<uint8_t>& b, std::string& error) {
    // The last header field is read from bytes 28 to 31, so 32 bytes must be present.
    if (b.size() < 32) {
        error = "truncated PSF2 header";
        return std::nullopt;
    }
    const uint32_t headerSize = le32(b, 8), flags = le32(b, 12), count = le32(b, 16),
                   bytesPerGlyph = le32(b, 20), height = le32(b, 24), width = le32(b, 28);
    // The product is taken in 64 bits: in 32 bits a large count could wrap to a small size and
    // pass the check below.
    const uint64_t size = static_cast<uint64_t>(count) * bytesPerGlyph;
    if (bytesPerGlyph == 0 || count == 0 || headerSize < 32 || headerSize + size > b.size()) {
        error = "truncated PSF2 font";
        return std::nullopt;
    }
    PsfFont font;
    font.width = static_cast<int>(width);
    font.height = static_cast<int>(height);
    font.bytesPerGlyph = static_cast<int>(bytesPerGlyph);
    font.glyphs.assign(b.begin() + headerSize, b.begin() + static_cast<long>(headerSize + size));
    if (flags & 0x01) {  // Unicode table: per glyph, UTF-8 code points, 0xFE opens a sequence, 0xFF ends
        size_t at = headerSize + size;
        for (uint32_t g = 0; g < count && at < b.size(); ++g) {
            bool inSequence = false;
            while (at < b.size()) {
                // 0xFF and 0xFE never occur in UTF-8, so both markers can be told apart before
                // decoding.
                if (b[at] == 0xFF) {
                    ++at;
                    break;
                }
                if (b[at] == 0xFE) {
                    inSequence = true;
                    ++at;
                    continue;
                }
                const auto cp = decodeUtf8(b, at, b.size());
                if (!cp) {
                    error = "malformed Unicode table";
                    return std::nullopt;
                }
                if (!inSequence) font.glyphOfCodePoint.emplace(*cp, static_cast<int>(g));
            }
        }
    }
    return font;
}

}  // namespace

std::optional<PsfFont> parsePsf(const std::vector<uint8_t>& b, std::string& error) {
    if (b.size() >= 4 && b[0] == 0x36 && b[1] == 0x04) return parsePsf1(b, error);
    if (b.size() >= 4 && b[0] == 0x72 && b[1] == 0xB5 && b[2] == 0x4A && b[3] == 0x86) return parsePsf2(b, error);
    error = "not a PSF font";
    return std::nullopt;
}

std::optional<PsfFont> readPsfFile(const std::string& path, std::string& error) {
    // gzread reads plain files as they are, so one path serves both.
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[16384];
    int got;
    while ((got = gzread(file, chunk, sizeof chunk)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    // The loop stops on 0 at the end of the data and on a negative value for an error; only the
    // sign separates them.
    const bool failed = got < 0;
    gzclose(file);
    if (failed) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    auto font = parsePsf(bytes, error);
    if (!font) error = path + ": " + error;
    return font;
}

}  // namespace kesh
