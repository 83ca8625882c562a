#include "frontends/headless/headless_keyboard.h"

#include "frontends/headless/dump.h"

namespace kesh {

HeadlessKeyboard::HeadlessKeyboard(const Screen& screen, std::vector<ScriptStep> steps, Options options)
    : screen_(screen), steps_(std::move(steps)), options_(std::move(options)) {}

bool HeadlessKeyboard::reachNextKey() {
    while (next_ < steps_.size() && steps_[next_].kind != ScriptStep::Kind::Key) {
        const ScriptStep& dump = steps_[next_++];
        const bool ok = dump.kind == ScriptStep::Kind::Png ? writePngDump(dump.file, screen_, options_.scale, error_)
                                                           : writeTextDump(dump.file, screen_, error_);
        if (!ok) endOfInput();
    }
    return next_ < steps_.size();
}

void HeadlessKeyboard::endOfInput() {
    screenAtEnd_ = screen_;
    finish();
    throw InputEnded{};
}

bool HeadlessKeyboard::finish() {
    if (finished_) return error_.empty();
    finished_ = true;
    if (!error_.empty()) return false;
    // Dumps left after the program ended on its own still show the screen as it ends.
    while (next_ < steps_.size()) {
        const ScriptStep& step = steps_[next_++];
        if (step.kind == ScriptStep::Kind::Png && !writePngDump(step.file, screen_, options_.scale, error_)) return false;
        if (step.kind == ScriptStep::Kind::Text && !writeTextDump(step.file, screen_, error_)) return false;
    }
    if (!options_.finalPng.empty() && !writePngDump(options_.finalPng, screen_, options_.scale, error_)) return false;
    if (!options_.finalText.empty() && !writeTextDump(options_.finalText, screen_, error_)) return false;
    return true;
}

int HeadlessKeyboard::keyReady() {
    size_t key = next_;
    while (key < steps_.size() && steps_[key].kind != ScriptStep::Kind::Key) ++key;
    if (key < steps_.size() && steps_[key].ahead) {
        reachNextKey();
        return 255;
    }
    if (polls_ < POLLS_BEFORE_KEY) {
        ++polls_;
        return 0;
    }
    if (!reachNextKey()) endOfInput();
    return 255;
}

int HeadlessKeyboard::readKey() {
    if (!reachNextKey()) endOfInput();
    polls_ = 0;
    ++delivered_;
    return steps_[next_++].key;
}

}  // namespace kesh
