#pragma once
#include "frontends/headless/script.h"
#include "frontends/web/browser_keyboard.h"
#include "help/help_keyboard.h"

namespace kesh {

// The session's keyboard in the page: first the keys of the link's script (keys=...), typed
// exactly as a headless run types them, so the page shows what `kesh --headless` shows for the
// same script; then the browser's keys, with F1 showing the key reference. Keys typed while
// the script plays come after it. Displays run at full speed while the script plays.
class LinkKeyboard final : public Keyboard, public DisplayPacer {
public:
    LinkKeyboard(Screen& screen, BrowserKeyboard& browser, KeyScript script)
        : browser_(browser), help_(screen, browser), script_(std::move(script)) {}
    void follow(const HelpTopic& topic) { help_.follow(topic); }

    int keyReady() override;
    int readKey() override;
    void rowFinished() override;

private:
    std::optional<ScriptStep> nextScripted() const;

    BrowserKeyboard& browser_;
    HelpKeyboard help_;
    KeyScript script_;
    KeyScript::Position next_;
    long polls_ = 0;
};

}  // namespace kesh
