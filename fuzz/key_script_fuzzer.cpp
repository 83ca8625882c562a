// The headless key-script reader under arbitrary text: read a piece at a time (pieces of a
// size the first byte chooses) it must give the very steps, or the very error, that reading
// it whole gives.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "frontends/headless/script.h"

namespace {

bool same(const kesh::ScriptStep& a, const kesh::ScriptStep& b) {
    return a.kind == b.kind && a.key == b.key && a.ahead == b.ahead && a.file == b.file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool fromFile = data[0] & 1;
    const size_t piece = (data[0] >> 1) + 1;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::string error;
    const auto whole = kesh::parseKeyScript(std::string(text), fromFile, error);

    kesh::ScriptParser parser(fromFile);
    bool ok = true;
    for (size_t at = 0; ok && at < text.size(); at += piece) ok = parser.feed(text.substr(at, piece));
    ok = ok && parser.finish();
    if (ok != whole.has_value()) std::abort();
    if (!ok) {
        if (parser.error() != error || error.empty()) std::abort();
        return 0;
    }
    kesh::KeyScript::Position at;
    size_t k = 0;
    while (auto step = parser.script().next(at)) {
        if (k >= whole->size() || !same(*step, (*whole)[k])) std::abort();
        if (step->kind == kesh::ScriptStep::Kind::Key && (step->key < 0 || step->key > 255)) std::abort();
        ++k;
    }
    if (k != whole->size()) std::abort();
    return 0;
}
