// The whole program driven by arbitrary key sequences: from the banner through the main
// loop, every editor, the workbench and the de Bruijn submenu.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/program.h"
#include "fuzz/fuzz_keyboard.h"

namespace {

std::tm fixedTime() {
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 22;
    t.tm_hour = 14;
    t.tm_wday = 2;
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static kesh::Screen screen;
    static kesh::FixedClock clock(fixedTime());
    kesh::FuzzKeyboard keyboard(data, size);
    // The Session is large; one per input, on the heap.
    auto session = std::make_unique<kesh::Session>(screen, keyboard, clock);
    kesh::runProgram(*session);
    // A running count, for the record of how much was tried: at every new longest input and
    // every 100 inputs.
    static long inputs = 0, patient = 0, keys = 0;
    static size_t longest = 0;
    keys += keyboard.keysDelivered();
    patient += keyboard.patient();
    ++inputs;
    if (size > longest || inputs % 100 == 0) {
        longest = std::max(longest, size);
        std::fprintf(stderr, "kesh: %ld inputs (%ld patient), %ld keys; this one %zu bytes, %ld keys; longest %zu bytes\n",
                     inputs, patient, keys, size, keyboard.keysDelivered(), longest);
    }
    return 0;
}
