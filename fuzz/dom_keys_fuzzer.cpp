// The browser's key names, as the page passes them on: any text, with or without Ctrl and Alt,
// gives no key or one of the program's 0 ... 255, and the pace keys never reach the program.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "frontends/web/dom_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const kesh::DomKey press{std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), (data[0] & 1) != 0,
                             (data[0] & 2) != 0};
    const auto key = kesh::keyFromDom(press);
    if (key && (*key < 0 || *key > 255)) std::abort();
    if (kesh::paceKeyFromDom(press) != kesh::PaceKey::None && press.ctrl) std::abort();
    return 0;
}
