/*
 * Answers from the link's script until it runs out and from the help keyboard after that, with
 * browser_.service() keeping the page served during the script.
 */
#include "frontends/web/link_keyboard.h"

#include "frontends/headless/headless_keyboard.h"

namespace kesh {

std::optional<ScriptStep> LinkKeyboard::nextScripted() const {
    // A copy is advanced, so looking ahead leaves next_ for readKey to move.
    KeyScript::Position at = next_;
    return script_.next(at);
}

int LinkKeyboard::keyReady() {
    const auto step = nextScripted();
    if (!step) return help_.keyReady();
    browser_.service();
    if (step->ahead) return 255;
    if (polls_ < HeadlessKeyboard::POLLS_BEFORE_KEY) {
        ++polls_;
        return 0;
    }
    return 255;
}

int LinkKeyboard::readKey() {
    const auto step = nextScripted();
    if (!step) return help_.readKey();
    browser_.service();
    script_.next(next_);
    polls_ = 0;
    return step->key;
}

void LinkKeyboard::rowFinished() {
    if (!nextScripted()) browser_.rowFinished();
}

}  // namespace kesh
