// The whole program driven by arbitrary key sequences: from the banner through the main
// loop, every editor, the workbench and the de Bruijn submenu.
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
    // A running count, for the record of how much was tried.
    static long inputs = 0, keys = 0;
    keys += keyboard.keysDelivered();
    if (++inputs % 5000 == 0) std::fprintf(stderr, "kesh: %ld inputs, %ld keys\n", inputs, keys);
    return 0;
}
