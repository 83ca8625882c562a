// A session from outside loaded into the running program, then keys: the bytes up to the first
// NUL are lines over a plain session (see session_overlay.h), the bytes after it the keys, as
// the program fuzzer takes them. The session is taken at start-up, after the banner's key,
// as --session gives it, and goes on in the loop it was saved in.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "app/program.h"
#include "app/run_files.h"
#include "fuzz/fuzz_keyboard.h"
#include "fuzz/session_overlay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto* end = data + size;
    const auto* split = std::find(data, end, uint8_t{0});
    kesh::RunFiles files;
    try {
        files.giveSessionText(kesh::overlaidSession(std::string_view(reinterpret_cast<const char*>(data), split - data)), "fuzz");
    } catch (const kesh::FormatError&) {
        return 0;
    }
    // The save and load keys would write and read files of the current folder: none here.
    std::vector<uint8_t> keys(split == end ? end : split + 1, end);
    std::replace_if(keys.begin(), keys.end(), [](uint8_t key) { return key == kesh::SAVE_KEY || key == kesh::LOAD_KEY; }, uint8_t{0});
    static kesh::Screen screen;
    static kesh::FixedClock clock([] {
        std::tm t{};
        t.tm_year = 126;
        t.tm_mday = 1;
        return t;
    }());
    kesh::FuzzKeyboard keyboard(keys.data(), keys.size());
    auto session = std::make_unique<kesh::Session>(screen, keyboard, clock);
    kesh::runProgram(*session, &files);
    return 0;
}
