/*
 * Plays a key script to the program through keyReady and readKey. next_ marks how far the script
 * is used: peekKey looks ahead on a copy of it, reachNextKey moves it over dumps as they are
 * written and stops before the key, and readKey then takes the key. The screen is held by
 * reference, so each dump shows it as it stands at that moment.
 */
#include "frontends/headless/headless_keyboard.h"

#include "frontends/headless/dump.h"

namespace kesh {

HeadlessKeyboard::HeadlessKeyboard(const Screen& screen, KeyScript script, Options options)
    : screen_(screen), script_(std::move(script)), options_(std::move(options)) {}

bool HeadlessKeyboard::writeDump(const ScriptStep& dump) {
    return dump.kind == ScriptStep::Kind::Png ? writePngDump(dump.file, screen_, options_.scale, error_)
                                              : writeTextDump(dump.file, screen_, error_);
}

std::optional<ScriptStep> HeadlessKeyboard::peekKey() const {
    KeyScript::Position at = next_;
    auto step = script_.next(at);
    while (step && step->kind != ScriptStep::Kind::Key) step = script_.next(at);
    return step;
}

std::optional<ScriptStep> HeadlessKeyboard::reachNextKey() {
    for (;;) {
        KeyScript::Position at = next_;
        auto step = script_.next(at);
        if (!step || step->kind == ScriptStep::Kind::Key) return step;
        // Moved on before writing, so a dump is tried once. A failed write ends the run through
        // endOfInput, and with error_ set finish() writes nothing more.
        next_ = at;
        if (!writeDump(*step)) endOfInput();
    }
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
    while (auto step = script_.next(next_))
        if (step->kind != ScriptStep::Kind::Key && !writeDump(*step)) return false;
    if (!options_.finalPng.empty() && !writePngDump(options_.finalPng, screen_, options_.scale, error_)) return false;
    if (!options_.finalText.empty() && !writeTextDump(options_.finalText, screen_, error_)) return false;
    return true;
}

int HeadlessKeyboard::keyReady() {
    if (const auto key = peekKey(); key && key->ahead) {
        reachNextKey();
        return 255;
    }
    // polls_ goes back to zero only in readKey: after 100000 empty answers the next poll gives
    // 255, and so do later polls until the key is read.
    if (polls_ < POLLS_BEFORE_KEY) {
        ++polls_;
        return 0;
    }
    if (!reachNextKey()) endOfInput();
    return 255;
}

int HeadlessKeyboard::readKey() {
    const auto key = reachNextKey();
    if (!key) endOfInput();
    // reachNextKey left next_ in front of the key; this steps over it.
    script_.next(next_);
    polls_ = 0;
    ++delivered_;
    return key->key;
}

}  // namespace kesh
