// Session files as they come: either the whole state or a FormatError that leaves the state as
// it was, never a crash. Each input is read as a whole file and as lines over a plain session
// (see session_overlay.h), which reaches every field of a file too long to be fuzzed whole.
#include <cstdint>
#include <memory>
#include <string_view>

#include "files/session_format.h"
#include "fuzz/session_overlay.h"
#include "state/program_state.h"

namespace {

void readWholeOrNothing(std::string_view input) {
    auto state = std::make_unique<kesh::ProgramState>();
    kesh::setDefaults(*state);
    kesh::SessionExtras extras;
    const std::string before = kesh::formatSession(*state, extras);
    try {
        kesh::parseSession(input, "fuzz", *state, extras);
        if (kesh::formatSession(*state, extras).empty()) __builtin_trap();
    } catch (const kesh::FormatError&) {
        if (kesh::formatSession(*state, extras) != before) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    readWholeOrNothing(input);
    readWholeOrNothing(kesh::overlaidSession(input));
    return 0;
}
