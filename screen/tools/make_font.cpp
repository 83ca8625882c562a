// Build step: writes the adapter's 8x8 code page 437 glyphs as a C++ table, taken from
// Debian's console fonts. cp865-8x8 holds all 256 codes in code order but has the Nordic
// glyphs at three places; those three come from Uni2-VGA8 by their code points.
#include <cstdio>
#include <string>

#include "screen/cp437.h"
#include "screen/psf.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_font CP865-8x8.psf.gz Uni2-VGA8.psf.gz OUT.cpp\n");
        return 2;
    }
    std::string error;
    // An empty result means the read failed, and error then holds the text printed before the
    // package hint.
    const auto byCode = kesh::readPsfFile(argv[1], error);
    if (!byCode) {
        std::fprintf(stderr, "%s (install Debian's console-data)\n", error.c_str());
        return 1;
    }
    const auto byCodePoint = kesh::readPsfFile(argv[2], error);
    if (!byCodePoint) {
        std::fprintf(stderr, "%s (install Debian's console-setup-linux)\n", error.c_str());
        return 1;
    }
    // The first font is indexed directly by code, so it needs at least 256 glyphs; the second is
    // reached only through its code point map, so its glyph count is not checked. Width and height
    // 8 are what let each glyph print as eight single bytes, one a row.
    if (byCode->width != 8 || byCode->height != 8 || byCode->glyphCount() < 256 || byCodePoint->width != 8 ||
        byCodePoint->height != 8) {
        std::fprintf(stderr, "the fonts are not 8x8 with 256 glyphs\n");
        return 1;
    }
    FILE* out = std::fopen(argv[3], "w");
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    std::fprintf(out, "// Generated at build time from Debian's console fonts.\n#include \"screen/font.h\"\n\n");
    std::fprintf(out, "namespace kesh {\n\nnamespace {\nconst uint8_t kGlyphs[256][8] = {\n");
    for (int code = 0; code < 256; ++code) {
        const uint8_t* glyph = byCode->glyph(code);
        if (code == 0x9B || code == 0x9D || code == 0xAF) {
            // The code is not an index into the second font, so it is turned into its code point
            // first: 0x9D becomes U+00A5, the yen sign, and the map gives that glyph's index.
            const auto found = byCodePoint->glyphOfCodePoint.find(kesh::cp437ToUnicode(static_cast<uint8_t>(code)));
            if (found == byCodePoint->glyphOfCodePoint.end()) {
                std::fprintf(stderr, "%s lacks the glyph of code %d\n", argv[2], code);
                std::fclose(out);
                return 1;
            }
            glyph = byCodePoint->glyph(found->second);
        }
        std::fprintf(out, "    {");
        for (int y = 0; y < 8; ++y) std::fprintf(out, "0x%02X%s", glyph[y], y < 7 ? ", " : "");
        std::fprintf(out, "},\n");
    }
    std::fprintf(out, "};\n}  // namespace\n\nconst uint8_t* fontGlyph(uint8_t code) { return kGlyphs[code]; }\n\n}  // namespace kesh\n");
    // fclose writes out what is still buffered, so a disk that fills up at that point turns into
    // exit status 1.
    return std::fclose(out) == 0 ? 0 : 1;
}
