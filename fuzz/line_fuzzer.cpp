// Line texts and line files as they come: either cells or a FormatError, never a crash.
#include <cstdint>
#include <string>
#include <string_view>

#include "files/line_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const bool asFile : {false, true}) {
        try {
            const kesh::RingCells cells = asFile ? kesh::parseLineFile(input, "fuzz") : kesh::parseLineText(input, "fuzz");
            for (const uint8_t cell : cells)
                if (cell > 2) __builtin_trap();
            if (kesh::parseLineFile(kesh::formatLineFile(cells), "again") != cells) __builtin_trap();
            // The packed form a link gives gives the same cells back.
            if (const std::string bits = kesh::cellsToBits(cells); !bits.empty() && kesh::parseLineText(bits, "bits") != cells)
                __builtin_trap();
        } catch (const kesh::FormatError&) {
        }
    }
    return 0;
}
