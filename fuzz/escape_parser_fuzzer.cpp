// The terminal's input parser under arbitrary bytes, with the short wait that ends a lone
// Esc falling between them. Every key it gives must be a key code; after the wait nothing
// may stay pending.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "frontends/terminal/escape_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte: the wait passes after every n-th byte (0: only at the end).
    const unsigned every = data[0];
    kesh::EscapeParser parser;
    std::vector<kesh::TerminalInput> out;
    auto check = [&] {
        for (const auto& input : out)
            if (input.kind == kesh::TerminalInput::Kind::Key && (input.key < 0 || input.key > 255)) std::abort();
        out.clear();
    };
    for (size_t k = 1; k < size; ++k) {
        parser.feed(data[k], out);
        if (every && k % every == 0 && parser.pending()) {
            parser.timeOut(out);
            if (parser.pending()) std::abort();
        }
        check();
    }
    parser.timeOut(out);
    if (parser.pending()) std::abort();
    check();
    return 0;
}
