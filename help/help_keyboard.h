#pragma once
#include <optional>

#include "help/help_topic.h"
#include "screen/keyboard.h"
#include "screen/screen.h"

namespace kesh {

constexpr int HELP_KEY = 128 + 59;  // F1

// The keys of a front-end with F1 taken out: F1 shows the current topic's key reference over
// the screen and puts the screen back, wherever the program is reading keys or polling, so
// that no menu ever sees it. The window and the terminal use it; headless scripts, whose
// {key:N} is the program's key N, do not.
class HelpKeyboard final : public Keyboard {
public:
    HelpKeyboard(Screen& screen, Keyboard& keys) : screen_(screen), keys_(keys) {}
    // The topic to show: the session's, which the menus set as they run.
    void follow(const HelpTopic& topic) { topic_ = &topic; }

    int keyReady() override;
    int readKey() override;

private:
    void showHelp();

    Screen& screen_;
    Keyboard& keys_;
    const HelpTopic* topic_ = nullptr;
    std::optional<int> waiting_;  // a key taken from the front-end to look at, not yet read
};

}  // namespace kesh
